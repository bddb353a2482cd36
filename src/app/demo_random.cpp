/*
 * Defines demoRandom, the single global DemoRandom object of the program.
 */
#include "app/demo_random.h"

DemoRandom demoRandom;
