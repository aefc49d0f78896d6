#include "wordbook/yusuan_dbf.h"

TYusuanDbf YusuanDbf;
