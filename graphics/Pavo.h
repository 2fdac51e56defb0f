// Pavo: the window and graphics layer.
//
// Windows over GLFW with their event queues and stored pictures, graphics
// drawn with OpenGL's fixed-function pipeline in integer pixels (origin at the
// top left, y down), eight colours, graphics regions painted through the
// stencil buffer, a millisecond clock, and the text scheme shared by every
// layer above.
#pragma once

#include "graphics/Event.h"
#include "graphics/Fail.h"
#include "graphics/Graphic.h"
#include "graphics/Point.h"
#include "graphics/Show.h"
#include "graphics/ColorOps.h"
#include "graphics/GRegion.h"
#include "graphics/Primitives.h"
#include "graphics/Window.h"
