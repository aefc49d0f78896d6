// The Qt side of TBitmap: the image it draws on, for forms that show it.
#pragma once

#include "platform/bitmap.h"

#include <QImage>

// The picture's image; drawing in progress on it is finished first.
QImage& BitmapImage(TBitmap& bitmap);
