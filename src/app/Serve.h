#pragma once
// `quorinax serve [--config FILE] [--port N]`: the portal over HTTP until SIGINT or SIGTERM.
struct TIWServerOptions;

int runServe(int argc, char** argv);

// Set only by builds that need to adjust the server's options before it starts (the browser tests shorten the
// session timeout); null in the program.
extern void (*gAjustarOpcoesServe)(TIWServerOptions& options);
