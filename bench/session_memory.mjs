// Memory per logged-in session: the browser-test build on the demo company, pinned to two cores like the load benches,
// logs employees in through the employee login page as a browser posts it and leaves each session idle on the employee
// home; then managers, who also take the employee page's "Gestor" entry to the manager home. The growth of the
// server's resident memory over each batch, divided by its sessions, is the memory an idle session of that home
// holds; a batch of sessions left on the login page, in the same run, is the least a session costs. Then it logs
// employees in up to the number of sessions the portal must hold at once and asks each session for its page again:
// every one must still be on its home. It prints, per home, the goal, the figure, their ratio and whether the goal is
// met, and the same for the sessions held.
//
//   node bench/session_memory.mjs [path of quorinax_teste_browser] [sessions per batch] [sessions held]
//
// Needs the PG* variables of eval "$(scripts/pg start DIR)": the demo company is loaded into a schema of its own and
// dropped at the end. By default 400 sessions per batch and 5,000 held. QX_CARGA_CONCORRENCIA (default 8) sets how
// many requests are in flight.
import { readFileSync } from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import { dirname, join } from 'node:path';

const exe = process.argv[2] ?? 'build/tests/browser/quorinax_teste_browser';
const LOTE = Number(process.argv[3] ?? 400);
const MANTIDAS = Number(process.argv[4] ?? 5000);
const CONCORRENCIA = Number(process.env.QX_CARGA_CONCORRENCIA ?? 8);
const META_COLABORADOR_KIB = 16;
const META_GESTOR_KIB = 24;
const NUCLEOS_SERVIDOR = 2;

process.env.QX_SERVIDOR_TESTE = exe;
const { criarEmpresaDemo, iniciarServidor, sqlDaEmpresa, loginsImpressos, loginDoPerfil } =
    await import('../tests/browser/support/servidor.mjs');

// Runs the tasks with at most `concorrencia` in flight and answers their results in the tasks' order.
async function emParalelo(tarefas, concorrencia) {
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

// A request of a browser session ({ origem, cookie, csrf }): a GET, or a POST of the form fields with the session's
// form token. The session keeps the id the portal gives it (a login renews it).
function pedirNaSessao(url, metodo, caminho, campos, sessao) {
    return new Promise((resolve, reject) => {
        const corpo = campos ? new URLSearchParams({ qx_csrf: sessao.csrf, ...campos }).toString() : undefined;
        const headers = {};
        if (corpo) {
            headers['content-type'] = 'application/x-www-form-urlencoded';
            headers['content-length'] = Buffer.byteLength(corpo);
        }
        if (sessao.cookie) headers.cookie = 'QXSID=' + sessao.cookie;
        const req = http.request({ host: url.hostname, port: url.port, path: caminho, method: metodo, headers,
            agent: false, localAddress: sessao.origem }, (res) => {
            const partes = [];
            res.on('data', (d) => partes.push(d));
            res.on('end', () => {
                const cookie = /QXSID=([0-9a-f]+)/.exec(String(res.headers['set-cookie'] ?? ''))?.[1];
                if (cookie) sessao.cookie = cookie;
                resolve({ status: res.statusCode, headers: res.headers, corpo: Buffer.concat(partes).toString() });
            });
        });
        req.on('error', reject);
        req.end(corpo);
    });
}

const nucleos = os.availableParallelism();
const nucleosServidor = nucleos > NUCLEOS_SERVIDOR ? `0-${NUCLEOS_SERVIDOR - 1}` : `0-${nucleos - 1}`;

// The server caps the sessions of one client address: each session comes from a loopback address of its own.
let abertas = 0;
const origemNova = () => {
    const n = abertas++;
    return `127.${2 + Math.floor(n / 62500)}.${Math.floor(n / 250) % 250}.${(n % 250) + 1}`;
};

let url;
// A request of the session that follows the redirection to the page, keeping the form token the page carries.
async function navegar(metodo, caminho, campos, sessao) {
    let r = await pedirNaSessao(url, metodo, caminho, campos, sessao);
    if (r.status === 303 || r.status === 302) r = await pedirNaSessao(url, 'GET', '/', undefined, sessao);
    const csrf = /name="qx_csrf" value="([0-9a-f]+)"/.exec(r.corpo)?.[1];
    if (csrf) sessao.csrf = csrf;
    return r;
}
const naHomeColaborador = (r) => r.status === 200 && r.corpo.includes('LNKMENUHOMECOLABORADOR');
const naHomeGestor = (r) => r.status === 200 && r.corpo.includes('LBLCOUNTEQUIPE');
// Why a page is not the one expected: its alert, when it shows one.
const alerta = (r) => {
    const m = /alert\(("(?:[^"\\]|\\.)*")\)/.exec(r.corpo)?.[1];
    return `resposta ${r.status}${m ? ': ' + JSON.parse(m) : ''}` + (process.env.QX_DEPURAR ? r.corpo : '');
};
const naLogin = (r) => r.status === 200 && r.corpo.includes('TXTSENHACOLABORADOR');

async function abrirLogin() {
    const sessao = { origem: origemNova() };
    const r = await navegar('GET', '/', undefined, sessao);
    if (!sessao.cookie || !sessao.csrf || !naLogin(r)) throw new Error('a página de login não abriu: resposta ' + r.status);
    return sessao;
}
async function entrar({ login, senha }) {
    const sessao = await abrirLogin();
    const r = await navegar('POST', '/', { qx_control: 'LNKLOGIN', qx_event: 'click',
        TXTUSUARIOCOLABORADOR: login, TXTSENHACOLABORADOR: senha }, sessao);
    return { sessao, r };
}
async function entrarColaborador(login) {
    const { sessao, r } = await entrar(login);
    if (!naHomeColaborador(r)) throw new Error(`${login.login} não chegou à home do colaborador: ${alerta(r)}`);
    sessao.gestor = false;
    return sessao;
}
async function entrarGestor(login) {
    const { sessao, r } = await entrar(login);
    if (!naHomeColaborador(r)) throw new Error(`${login.login} não chegou à home do colaborador: ${alerta(r)}`);
    const g = await navegar('POST', '/', { qx_control: 'LNKGESTOR', qx_event: 'click' }, sessao);
    if (!naHomeGestor(g)) throw new Error(`${login.login} não chegou à home do gestor: ${alerta(g)}`);
    sessao.gestor = true;
    return sessao;
}

const empresa = criarEmpresaDemo();
sqlDaEmpresa(empresa, "do $$ declare t text; begin for t in select tablename from pg_tables where schemaname = " +
    "current_schema() loop execute format('analyze %I', t); end loop; end $$");
const todos = readFileSync(join(dirname(empresa.config), `demo-logins-${empresa.schema}.txt`), 'utf8')
    .split('\nTodos os logins:')[1].split('\n')
    .map((linha) => /^(.+?)\s{2,}(.+?)\s+(\d{11})\s+(\S+)\s*$/.exec(linha))
    .filter((m) => m && m[1] !== 'Perfil')
    .map((m) => ({ login: m[3], senha: m[4] }));
const gestor = loginDoPerfil(loginsImpressos(empresa), 'Gestor (2 equipes)');
const servidor = await iniciarServidor({ QX_TESTE_TIMER_MS: '600000', QX_TESTE_PAGINA_INICIAL: 'TWebPortalColaborador' },
    empresa.config, ['taskset', '-c', nucleosServidor]);
const rssKiB = () => Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${servidor.pid}/status`, 'utf8'))[1]);
const pausa = (ms) => new Promise((r) => setTimeout(r, ms));

try {
    url = new URL(servidor.url);
    // The demo people who get in (not the candidates, the dismissed, those who must change the password first).
    const entram = (await emParalelo(todos.map((l) => async () => {
        try {
            return (await entrarColaborador(l)) && l;
        } catch {
            return null;
        }
    }), 4)).filter(Boolean);
    if (entram.length === 0) throw new Error('nenhum login da empresa de demonstração entrou');

    // Warm the pages' code, the templates and the pool's connections before measuring, then each batch alone.
    const sessoes = [];
    for (let i = 0; i < 20; i++) sessoes.push(await entrarGestor(gestor));
    // The portal counts a login's attempts in flight against its limit of failures (5): the one manager logs in at
    // most 4 times at once.
    async function lote(abrir, concorrencia = CONCORRENCIA) {
        await pausa(300);
        const antes = rssKiB();
        const novas = await emParalelo(Array.from({ length: LOTE }, (_, i) => () => abrir(i)), concorrencia);
        sessoes.push(...novas);
        await pausa(300);
        const depois = rssKiB();
        return { kib: (depois - antes) / LOTE, antes, depois };
    }
    const login = await lote(abrirLogin);
    const colaborador = await lote((i) => entrarColaborador(entram[i % entram.length]));
    const gestores = await lote(() => entrarGestor(gestor), Math.min(4, CONCORRENCIA));

    // Up to the sessions the portal must hold, then every session asks for its page again.
    const faltam = Math.max(0, MANTIDAS - sessoes.filter((s) => s.gestor !== undefined).length);
    let recusadas = 0;
    sessoes.push(...(await emParalelo(Array.from({ length: faltam }, (_, i) => async () => {
        try {
            return await entrarColaborador(entram[i % entram.length]);
        } catch {
            recusadas++;
            return null;
        }
    }), CONCORRENCIA)).filter(Boolean));
    await pausa(300);
    const rssMantidas = rssKiB();
    const logadas = sessoes.filter((s) => s.gestor !== undefined);
    const perdidas = (await emParalelo(logadas.map((s) => async () => {
        const r = await navegar('GET', '/', undefined, s);
        return !(s.gestor ? naHomeGestor(r) : naHomeColaborador(r));
    }), CONCORRENCIA)).filter(Boolean).length;
    const mantidas = logadas.length - perdidas;

    const linha = (nome, meta, figura, unidade, menorMelhor = true) => {
        const razao = figura / meta;
        const cumprida = menorMelhor ? figura <= meta : figura >= meta;
        console.log(`${nome.padEnd(38)} meta ${String(meta).padStart(6)} ${unidade.padEnd(8)} medido ` +
            `${figura.toFixed(1).padStart(8)} ${unidade.padEnd(8)} razão ${razao.toFixed(2).padStart(5)}  ` +
            (cumprida ? 'cumprida' : 'NÃO cumprida'));
    };
    console.log(`servidor nos núcleos ${nucleosServidor} de ${nucleos}; ${LOTE} sessões por lote; ` +
        `${entram.length} pessoas da demonstração; carga da máquina: ${os.loadavg().map((c) => c.toFixed(1)).join(' ')}`);
    console.log(`sessão na página de login (o mínimo de uma sessão): ${login.kib.toFixed(1)} KiB ` +
        `(RSS ${login.antes} -> ${login.depois} KiB)`);
    console.log(`sessão ociosa na home do colaborador: ${colaborador.kib.toFixed(1)} KiB ` +
        `(RSS ${colaborador.antes} -> ${colaborador.depois} KiB)`);
    console.log(`sessão ociosa na home do gestor: ${gestores.kib.toFixed(1)} KiB ` +
        `(RSS ${gestores.antes} -> ${gestores.depois} KiB)`);
    console.log(`${logadas.length} sessões logadas abertas (${recusadas} logins recusados), ${mantidas} ainda na sua ` +
        `home depois; RSS ${(rssMantidas / 1024).toFixed(0)} MiB com ${sessoes.length} sessões`);
    linha('memória por sessão, home do colaborador', META_COLABORADOR_KIB, colaborador.kib, 'KiB');
    linha('memória por sessão, home do gestor', META_GESTOR_KIB, gestores.kib, 'KiB');
    linha('sessões logadas mantidas', MANTIDAS, mantidas, 'sessões', false);
} finally {
    await servidor.parar();
    empresa.apagar();
}
