#include "frame/demo_random.h"

DemoRandom demoRandom;
