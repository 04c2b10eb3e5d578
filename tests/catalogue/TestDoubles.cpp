// The profile tests' fake catalogue, which the save test world installs until the content does.
#include "profile/FakeCatalogue.cpp"
