#pragma once

#include "QtPrinters.h"
#include "TestPaths.h"
