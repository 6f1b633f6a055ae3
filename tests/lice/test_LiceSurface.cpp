#include "Bitmap.h"
