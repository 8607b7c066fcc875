#include "PrioridadeThread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

void rodarAbaixoDeTudo(const char* nome)
{
    pthread_setname_np(pthread_self(), nome);
    sched_param parametro{};
    if (sched_setscheduler(0, SCHED_IDLE, &parametro) != 0)
        (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
}
