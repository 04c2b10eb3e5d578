// The profile tests' fake catalogue, shared with these tests.
#include "profile/FakeCatalogue.cpp"
