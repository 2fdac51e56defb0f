// Pavo: the window and graphics layer.
//
// Windows over GLFW with their event queues and stored pictures, graphics
// drawn with OpenGL's fixed-function pipeline in integer pixels (origin at the
// top left, y down), eight colours, graphics regions painted through the
// stencil buffer, a millisecond clock, and the text scheme shared by every
// layer above.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include "sarn/graphics/ColorOps.h"
#include "sarn/graphics/Event.h"
#include "sarn/graphics/Fail.h"
#include "sarn/graphics/GRegion.h"
#include "sarn/graphics/Graphic.h"
#include "sarn/graphics/Point.h"
#include "sarn/graphics/Primitives.h"
#include "sarn/graphics/Show.h"
#include "sarn/graphics/Window.h"
