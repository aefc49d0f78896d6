#pragma once
#include "calendar/time_data_flags.h"
