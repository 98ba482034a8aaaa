#pragma once

#include "map/camera/CameraAction.h"
#include "map/camera/HeightActions.h"
#include "map/camera/TwoFingerActions.h"
#include "map/camera/ZoomActions.h"
