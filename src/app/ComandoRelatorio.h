#pragma once
// quorinax report listar | exportar ID ARQUIVO | importar ARQUIVO ... | validar ARQUIVO --documento D | dicionario
int comandoRelatorio(int argc, char** argv);
