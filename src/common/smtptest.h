#pragma once

// Moved to common/network/; kept until screens/fiscal/frmconfnf.cpp names the new place.
#include "network/smtptest.h"
