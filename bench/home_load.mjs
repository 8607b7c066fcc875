// The employee home under load, beside the page framework's test page in the same run: the browser-test build on the
// demo company opens N sessions on its test page and N sessions logged in as an employee on his home, then renders
// every session's page again and again, the two kinds interleaved, and prints the p50/p95 of each and the ratio of
// the p95s (the home's p95 is meant to stay within 3 times the test page's).
//
//   node bench/home_load.mjs [path of quorinax_teste_browser] [sessions of each kind] [renders per session]
//
// Needs the PG* variables of eval "$(scripts/pg start DIR)": the demo company is loaded into a schema of its own and
// dropped at the end. QX_CARGA_CONCORRENCIA (default 16) sets how many requests are in flight.
import http from 'node:http';
import { emParalelo, percentil } from './carga.mjs';

const CONCORRENCIA = Number(process.env.QX_CARGA_CONCORRENCIA ?? 16);
const exe = process.argv[2] ?? 'build/tests/browser/quorinax_teste_browser';
const SESSOES = Number(process.argv[3] ?? 200);
const RENDERS = Number(process.argv[4] ?? 5);

process.env.QX_SERVIDOR_TESTE = exe;
const { criarEmpresaDemo, iniciarServidor } = await import('../tests/browser/support/servidor.mjs');

// The server caps the sessions of one client address, as it must against a flood: each session here comes from a
// loopback address of its own.
let abertas = 0;
const origemNova = () => {
    const n = abertas++;
    return `127.1.${Math.floor(n / 250) % 250}.${(n % 250) + 1}`;
};

function pedir(url, caminho, cookie, origem) {
    return new Promise((resolve, reject) => {
        const headers = cookie ? { cookie: 'QXSID=' + cookie } : {};
        const req = http.request(
            { host: url.hostname, port: url.port, path: caminho, method: 'GET', headers, agent: false, localAddress: origem },
            (res) => {
                const partes = [];
                res.on('data', (d) => partes.push(d));
                res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, corpo: Buffer.concat(partes).toString() }));
            });
        req.on('error', reject);
        req.end();
    });
}

const empresa = criarEmpresaDemo();
const servidor = await iniciarServidor({ QX_TESTE_TIMER_MS: '600000' }, empresa.config);
try {
    const url = new URL(servidor.url);
    const abrir = (home) => async () => {
        const origem = origemNova();
        const r = await pedir(url, '/', undefined, origem);
        const cookie = /QXSID=([0-9a-f]+)/.exec(String(r.headers['set-cookie']))?.[1];
        if (!cookie) throw new Error('sessão não aberta: resposta ' + r.status);
        if (home) await pedir(url, '/teste/colaborador', cookie, origem);
        const pagina = await pedir(url, '/', cookie, origem);
        if (home && !pagina.corpo.includes('LNKMENUHOMECOLABORADOR'))
            throw new Error('a sessão não chegou à home do colaborador');
        return { home, cookie, origem };
    };
    const sessoes = await emParalelo(
        Array.from({ length: 2 * SESSOES }, (_, i) => abrir(i % 2 === 1)), CONCORRENCIA);

    const tarefas = [];
    for (let r = 0; r < RENDERS; ++r)
        for (const s of sessoes)
            tarefas.push(async () => {
                const inicio = performance.now();
                const resposta = await pedir(url, '/', s.cookie, s.origem);
                if (resposta.status !== 200) throw new Error('resposta ' + resposta.status);
                return { home: s.home, ms: performance.now() - inicio };
            });
    const medidas = await emParalelo(tarefas, CONCORRENCIA);
    const de = (home) => medidas.filter((m) => m.home === home).map((m) => m.ms);
    const teste = de(false);
    const home = de(true);
    const linha = (nome, v) =>
        `${nome.padEnd(28)} ${String(v.length).padStart(6)} renders  p50 ${percentil(v, 50).toFixed(1).padStart(7)} ms` +
        `  p95 ${percentil(v, 95).toFixed(1).padStart(7)} ms`;
    console.log(`${SESSOES} sessões de cada tipo, ${RENDERS} renders por sessão, ${CONCORRENCIA} pedidos simultâneos`);
    console.log(linha('página de teste', teste));
    console.log(linha('home do colaborador', home));
    console.log(`p95 home / p95 página de teste: ${(percentil(home, 95) / percentil(teste, 95)).toFixed(2)} (meta: até 3)`);
} finally {
    await servidor.parar();
    empresa.apagar();
}
