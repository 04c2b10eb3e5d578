// The profile tests' doubles these tests share.
#include "profile/FakeCatalogue.cpp"
