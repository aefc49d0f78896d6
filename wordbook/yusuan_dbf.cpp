#include "wordbook/yusuan_dbf.h"
