// Value lists declared for the catalogue but not filled yet: each adds nothing until its options are written.
#include "uListas.h"
