// Load on the page framework: opens 500 browser sessions on the test page of the browser-test build, measures the
// memory each idle session costs (growth of the server's resident memory / sessions), then drives click and change
// events from all of them and prints requests per second and the p50/p95/p99 latency.
//
//   node bench/web_load.mjs [path of quorinax_teste_browser] [sessions] [events]
//
// Everything goes to the loopback address; the run is bounded by the number of events and by a time limit.
import { readFileSync } from 'node:fs';
import { iniciarServidor } from '../tests/browser/support/servidor.mjs';

const exe = process.argv[2] ?? 'build/tests/browser/quorinax_teste_browser';
const SESSOES = Number(process.argv[3] ?? 500);
const EVENTOS = Number(process.argv[4] ?? 20000);
const CONCORRENCIA = 64;
const LIMITE_MS = 120000;

process.env.QX_SERVIDOR_TESTE = exe;
const servidor = await iniciarServidor({ QX_TESTE_TIMER_MS: '600000' });
const pid = servidor.pid;

function rssKiB() {
    const status = readFileSync(`/proc/${pid}/status`, 'utf8');
    return Number(/VmRSS:\s+(\d+)/.exec(status)[1]);
}

// CPU seconds the server has used (user + system), to tell a busy server from a busy client.
function cpuServidor() {
    const campos = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
    return (Number(campos[11]) + Number(campos[12])) / 100;
}

async function abrirSessao() {
    const r = await fetch(servidor.url + '/');
    const cookie = /QXSID=([0-9a-f]+)/.exec(r.headers.get('set-cookie'))[1];
    const html = await r.text();
    const csrf = /name="qx_csrf" value="([0-9a-f]+)"/.exec(html)[1];
    return { cookie, csrf };
}

async function evento(sessao, i) {
    const dados = new FormData();
    dados.set('qx_csrf', sessao.csrf);
    if (i % 2 === 0) {
        dados.set('qx_control', 'LNKCLICAR');
        dados.set('qx_event', 'click');
        dados.set('TXTNOME', 'carga ' + i);
    } else {
        dados.set('qx_control', 'CMBOPCAO');
        dados.set('qx_event', 'change');
        dados.set('CMBOPCAO', String(i % 3));
    }
    const inicio = performance.now();
    const r = await fetch(servidor.url + '/', { method: 'POST', body: dados, headers: { cookie: 'QXSID=' + sessao.cookie } });
    await r.arrayBuffer();
    if (r.status !== 200) throw new Error('resposta ' + r.status);
    return performance.now() - inicio;
}

try {
    // Warm the page code and the template cache before measuring memory.
    await abrirSessao();
    await new Promise((r) => setTimeout(r, 200));
    const antes = rssKiB();
    const sessoes = [];
    for (let i = 0; i < SESSOES; i += CONCORRENCIA) {
        const lote = Math.min(CONCORRENCIA, SESSOES - i);
        sessoes.push(...(await Promise.all(Array.from({ length: lote }, abrirSessao))));
    }
    await new Promise((r) => setTimeout(r, 200));
    const depois = rssKiB();

    const latencias = [];
    let proximo = 0;
    const inicio = performance.now();
    const cpuAntes = cpuServidor();
    const trabalhador = async () => {
        while (proximo < EVENTOS && performance.now() - inicio < LIMITE_MS) {
            const i = proximo++;
            latencias.push(await evento(sessoes[i % sessoes.length], i));
        }
    };
    await Promise.all(Array.from({ length: CONCORRENCIA }, trabalhador));
    const segundos = (performance.now() - inicio) / 1000;
    const cpu = cpuServidor() - cpuAntes;

    latencias.sort((a, b) => a - b);
    const p = (q) => latencias[Math.min(latencias.length - 1, Math.floor(q * latencias.length))].toFixed(2);
    console.log(`sessões: ${sessoes.length}`);
    console.log(`memória por sessão ociosa: ${((depois - antes) / sessoes.length).toFixed(1)} KiB (RSS ${antes} -> ${depois} KiB)`);
    console.log(`eventos: ${latencias.length} em ${segundos.toFixed(1)} s, ${(latencias.length / segundos).toFixed(0)} requisições/s`);
    console.log(`CPU do servidor: ${cpu.toFixed(1)} s (${((cpu / segundos) * 100).toFixed(0)}% de um núcleo)`);
    console.log(`latência p50 ${p(0.5)} ms, p95 ${p(0.95)} ms, p99 ${p(0.99)} ms (concorrência ${CONCORRENCIA})`);
} finally {
    await servidor.parar();
}
