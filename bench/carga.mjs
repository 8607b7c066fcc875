// What the load scripts share: running tasks with a bounded number in flight, and percentiles of their times.

// Runs the tasks with at most `concorrencia` in flight and answers their results in the tasks' order.
export async function emParalelo(tarefas, concorrencia) {
    const resultados = new Array(tarefas.length);
    let proxima = 0;
    const trabalhador = async () => {
        while (proxima < tarefas.length) {
            const i = proxima++;
            resultados[i] = await tarefas[i]();
        }
    };
    await Promise.all(Array.from({ length: concorrencia }, trabalhador));
    return resultados;
}

export function percentil(valores, p) {
    const v = [...valores].sort((a, b) => a - b);
    return v[Math.min(v.length - 1, Math.floor((p / 100) * v.length))];
}
