// Fixture of the layering check: two rooms of one level including each
// other (with program/progress.cpp), a circle between the rooms.
#pragma once
#include "program/progress.h"
