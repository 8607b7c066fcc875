#pragma once
// quorinax db init|upgrade|demo|config [--schema NAME] [options]
int comandoDb(int argc, char** argv);
