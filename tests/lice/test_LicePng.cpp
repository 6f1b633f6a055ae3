#include "Png.h"
