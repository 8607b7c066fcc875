#pragma once
// quorinax db init|upgrade [--schema NAME]
int comandoDb(int argc, char** argv);
