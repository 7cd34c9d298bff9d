// The kit is headers; this file gives its library something to build and
// the tests' precompiled Qt headers a home (see tests/CMakeLists.txt).
#include "SeamAnswers.h"
