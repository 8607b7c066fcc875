// Load on the page framework: runs the browser-test build of the program on two cores, opens 500 browser sessions on
// its test page from several client processes, measures the memory each idle session costs (growth of the server's
// resident memory / sessions), then drives click and change events from all of them and prints page events per
// second, the p50/p95/p99 latency and the server's CPU use beside them, so that a busy client is never taken for a
// busy server.
//
//   node bench/web_load.mjs [path of quorinax_teste_browser] [sessions] [events] [client processes]
//
// QX_CARGA_CONCORRENCIA (default 64) sets how many requests are in flight over all clients.
//
//   node bench/web_load.mjs espelhos [path of quorinax_teste_browser] [sessions of each page] [changes per session]
//
// (with the PG* variables of eval "$(scripts/pg start DIR)") loads the demo company and measures the two time-clock
// mirrors, the manager's team mirror and the employee's own: every session opens its mirror, then changes the
// period again and again, the two pages' sessions interleaved, after one such round that is not measured (the
// server's connections, the pages' and the replay's, have then settled on their plans). Between the changes, the
// statements one change ran (recorded once, with nothing else in flight) are run again alone on a plain libpq
// connection of the server's as a careful hand-written program would run them: each text prepared once there (the
// data layer's connections prepare a text on its third run), and the statements the data layer sent together in one
// round trip sent together in one pipeline; their time is taken there. It prints, per page, the statements of one change, the p50/p95 of a change
// and of its statements alone, and the ratio of the p95s (meant to stay within 1.5); then the p50/p95 of the replay's
// whole request, which has the same HTTP round trip as a change, and the ratio to that. By default 80 sessions of
// each page change 20 times each. QX_CARGA_CONCORRENCIA (default 8) sets how many requests are in flight.
//
//   node bench/web_load.mjs login [path of quorinax_teste_browser] [sessions]
//
// (with the PG* variables) loads the demo company and plays a shift start: every session (200 by default) opens the
// employee login page, and then all of them post their login (demo employees who get in, several sessions per
// person) at the same moment, while an employee who is already in keeps asking for his home. It prints the logins
// that failed (meant to be none), the p50/p95 of a login until the home it leads to, and the p50/p95 of the
// bystander's page meanwhile.
//
// On a machine with more than two cores the server is pinned to the first two (taskset) and the clients to the rest;
// with two or fewer, server and clients share them, and the output says so. Everything goes to the loopback address;
// the run is bounded by the number of events and by a time limit.
import { fork } from 'node:child_process';
import { readFileSync } from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const CONCORRENCIA = Number(process.env.QX_CARGA_CONCORRENCIA ?? 64); // requests in flight, over all clients
const LIMITE_MS = 120000;
const NUCLEOS_SERVIDOR = 2;

// ---- a client process: its share of the sessions and of the events
function cliente() {
    const url = new URL(process.env.QX_CARGA_URL);
    const indice = Number(process.env.QX_CARGA_INDICE ?? 0);
    let sessoes = [];
    let abertas = 0;

    // The server caps the sessions and the connections of one client address, as it must against a flood; a load
    // of many browsers comes from many addresses, so each session here has a loopback address of its own.
    const origemNova = () => {
        const n = abertas++;
        return `127.${1 + indice}.${Math.floor(n / 250) % 250}.${(n % 250) + 1}`;
    };

    function pedir(metodo, corpo, cookie, origem) {
        return new Promise((resolve, reject) => {
            const headers = {};
            if (corpo) {
                headers['content-type'] = 'application/x-www-form-urlencoded';
                headers['content-length'] = Buffer.byteLength(corpo);
            }
            if (cookie) headers.cookie = 'QXSID=' + cookie;
            // No agent: the portal answers one request per connection, as browsers meet it.
            const req = http.request({ host: url.hostname, port: url.port, path: '/', method: metodo, headers, agent: false,
                localAddress: origem },
                (res) => {
                    const partes = [];
                    res.on('data', (d) => partes.push(d));
                    res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, corpo: Buffer.concat(partes).toString() }));
                });
            req.on('error', reject);
            req.end(corpo);
        });
    }

    async function abrirSessao() {
        const origem = origemNova();
        const r = await pedir('GET', undefined, undefined, origem);
        const cookie = /QXSID=([0-9a-f]+)/.exec(String(r.headers['set-cookie']))?.[1];
        const csrf = /name="qx_csrf" value="([0-9a-f]+)"/.exec(r.corpo)?.[1];
        if (!cookie || !csrf) throw new Error('sessão não aberta: resposta ' + r.status);
        return { cookie, csrf, origem };
    }

    async function evento(sessao, i) {
        const dados = new URLSearchParams({ qx_csrf: sessao.csrf });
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
        const r = await pedir('POST', dados.toString(), sessao.cookie, sessao.origem);
        if (r.status !== 200) throw new Error('resposta ' + r.status);
        return performance.now() - inicio;
    }

    process.on('message', async (m) => {
        try {
            if (m.tipo === 'abrir') {
                for (let i = 0; i < m.sessoes; i += m.concorrencia) {
                    const lote = Math.min(m.concorrencia, m.sessoes - i);
                    sessoes.push(...(await Promise.all(Array.from({ length: lote }, abrirSessao))));
                }
                process.send({ tipo: 'aberto', sessoes: sessoes.length });
            } else if (m.tipo === 'carga') {
                const latencias = [];
                let proximo = 0;
                const inicio = performance.now();
                const cpuAntes = process.cpuUsage();
                const trabalhador = async () => {
                    while (proximo < m.eventos && performance.now() - inicio < m.limiteMs) {
                        const i = proximo++;
                        latencias.push(await evento(sessoes[i % sessoes.length], i * m.clientes + m.indice));
                    }
                };
                await Promise.all(Array.from({ length: m.concorrencia }, trabalhador));
                const cpu = process.cpuUsage(cpuAntes);
                process.send({ tipo: 'feito', latencias, cpu: (cpu.user + cpu.system) / 1e6 });
            }
        } catch (e) {
            process.send({ tipo: 'erro', mensagem: String(e?.stack ?? e) });
        }
    });
}

// ---- the coordinator: the server, the clients, the figures
async function coordenar() {
    const { iniciarServidor } = await import('../tests/browser/support/servidor.mjs');
    const exe = process.argv[2] ?? 'build/tests/browser/quorinax_teste_browser';
    const SESSOES = Number(process.argv[3] ?? 500);
    const EVENTOS = Number(process.argv[4] ?? 20000);
    const nucleos = os.availableParallelism();
    const separado = nucleos > NUCLEOS_SERVIDOR;
    const CLIENTES = Number(process.argv[5] ?? Math.max(2, Math.min(8, separado ? nucleos - NUCLEOS_SERVIDOR : 2)));
    const nucleosServidor = separado ? `0-${NUCLEOS_SERVIDOR - 1}` : `0-${nucleos - 1}`;
    const nucleosClientes = separado ? `${NUCLEOS_SERVIDOR}-${nucleos - 1}` : nucleosServidor;

    process.env.QX_SERVIDOR_TESTE = exe;
    const servidor = await iniciarServidor({ QX_TESTE_TIMER_MS: '600000' }, null, ['taskset', '-c', nucleosServidor]);
    const pid = servidor.pid;
    const clientes = [];

    function rssKiB() {
        return Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
    }
    // CPU seconds the server has used (user + system, in clock ticks of 1/100 s).
    function cpuServidor() {
        const campos = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
        return (Number(campos[11]) + Number(campos[12])) / 100;
    }
    // The cores the kernel lets the server run on, as it states them.
    function afinidade(alvo) {
        return /Cpus_allowed_list:\s*(\S+)/.exec(readFileSync(`/proc/${alvo}/status`, 'utf8'))[1];
    }
    // Sends one message to every client and waits for each one's answer.
    function todos(mensagem, resposta) {
        return Promise.all(clientes.map((c, indice) => new Promise((resolve, reject) => {
            const ouvir = (m) => {
                if (m.tipo === 'erro') reject(new Error(m.mensagem));
                else if (m.tipo === resposta) resolve(m);
                else return;
                c.off('message', ouvir);
            };
            c.on('message', ouvir);
            c.send({ ...mensagem(indice), indice });
        })));
    }
    const parte = (total, i) => Math.floor(total / CLIENTES) + (i < total % CLIENTES ? 1 : 0);

    try {
        for (let i = 0; i < CLIENTES; i++)
            clientes.push(fork(fileURLToPath(import.meta.url), ['cliente'], {
                env: { ...process.env, QX_CARGA_URL: servidor.url, QX_CARGA_INDICE: String(i) },
                execPath: 'taskset',
                execArgv: ['-c', nucleosClientes, process.execPath],
            }));

        // Warm the page code and the template cache before measuring memory.
        await todos(() => ({ tipo: 'abrir', sessoes: 1, concorrencia: 1 }), 'aberto');
        await new Promise((r) => setTimeout(r, 200));
        const antes = rssKiB();
        const abertas = await todos((i) => ({ tipo: 'abrir', sessoes: parte(SESSOES, i), concorrencia: 8 }), 'aberto');
        const sessoes = abertas.reduce((n, m) => n + m.sessoes, 0) - CLIENTES;
        await new Promise((r) => setTimeout(r, 200));
        const depois = rssKiB();

        const inicio = performance.now();
        const cpuAntes = cpuServidor();
        const feitos = await todos((i) => ({
            tipo: 'carga', eventos: parte(EVENTOS, i), concorrencia: parte(CONCORRENCIA, i), limiteMs: LIMITE_MS,
            clientes: CLIENTES,
        }), 'feito');
        const segundos = (performance.now() - inicio) / 1000;
        const cpu = cpuServidor() - cpuAntes;
        const cpuClientes = feitos.reduce((n, m) => n + m.cpu, 0);

        const latencias = feitos.flatMap((m) => m.latencias).sort((a, b) => a - b);
        const p = (q) => latencias[Math.min(latencias.length - 1, Math.floor(q * latencias.length))].toFixed(2);
        console.log(`servidor: núcleos ${afinidade(pid)} (${separado ? 'sem os clientes' : 'divididos com os clientes'}); ` +
            `${CLIENTES} processos clientes nos núcleos ${nucleosClientes}; carga da máquina ao fim: ` +
            os.loadavg().map((c) => c.toFixed(1)).join(' '));
        console.log(`sessões: ${sessoes}`);
        console.log(`memória por sessão ociosa: ${((depois - antes) / sessoes).toFixed(1)} KiB (RSS ${antes} -> ${depois} KiB)`);
        console.log(`eventos de página: ${latencias.length} em ${segundos.toFixed(1)} s, ` +
            `${(latencias.length / segundos).toFixed(0)} eventos/s`);
        const nucleosDoServidor = separado ? NUCLEOS_SERVIDOR : nucleos;
        console.log(`CPU do servidor: ${cpu.toFixed(1)} s, ${(cpu / segundos).toFixed(2)} de ${nucleosDoServidor} ` +
            `núcleos ocupados (${((cpu / segundos / nucleosDoServidor) * 100).toFixed(0)}%); ` +
            `CPU dos clientes: ${(cpuClientes / segundos).toFixed(2)} núcleos`);
        console.log(`latência p50 ${p(0.5)} ms, p95 ${p(0.95)} ms, p99 ${p(0.99)} ms (concorrência ${CONCORRENCIA})`);
    } finally {
        for (const c of clientes) c.kill();
        await servidor.parar();
    }
}

// What the modes on the demo company share: the program (the argument after the mode), the server's cores, the
// test support and the load helpers, and a loopback address of its own for each new session (the server caps the
// sessions of one address).
async function modoComDemo() {
    process.env.QX_SERVIDOR_TESTE = process.argv[3] ?? 'build/tests/browser/quorinax_teste_browser';
    const nucleos = os.availableParallelism();
    let abertas = 0;
    return {
        ...(await import('../tests/browser/support/servidor.mjs')),
        ...(await import('./carga.mjs')),
        nucleos,
        nucleosServidor: nucleos > NUCLEOS_SERVIDOR ? `0-${NUCLEOS_SERVIDOR - 1}` : `0-${nucleos - 1}`,
        origemNova: () => {
            const n = abertas++;
            return `127.1.${Math.floor(n / 250) % 250}.${(n % 250) + 1}`;
        },
    };
}

// ---- the time-clock mirrors against their statements alone
async function espelhos() {
    // 1,600 changes per page: the p95 of 400 rests on its top 20 and moved by a tenth between identical runs.
    const SESSOES = Number(process.argv[4] ?? 80);
    const TROCAS = Number(process.argv[5] ?? 20);
    const concorrencia = Number(process.env.QX_CARGA_CONCORRENCIA ?? 8);
    const { nucleosServidor, criarEmpresaDemo, iniciarServidor, sqlDaEmpresa, emParalelo, percentil, pedirNaSessao,
        origemNova } = await modoComDemo();
    let url;
    const pedir = (metodo, caminho, campos, sessao) => pedirNaSessao(url, metodo, caminho, campos, sessao);
    // A request and, when it answers with the page's address, the page.
    async function navegar(metodo, caminho, campos, sessao) {
        const r = await pedir(metodo, caminho, campos, sessao);
        if (r.status === 303 || r.status === 302) return pedir('GET', '/', undefined, sessao);
        if (r.status !== 200) throw new Error(`${caminho}: resposta ${r.status}`);
        return r;
    }
    const opcoes = (html, nome) => {
        const select = new RegExp(`<select[^>]*name="${nome}"[^>]*>([\\s\\S]*?)</select>`).exec(html);
        if (!select) throw new Error('a página não tem ' + nome);
        return [...select[1].matchAll(/<option[^>]*value="([^"]*)"/g)].map((m) => m[1])
            .filter((v) => v !== '' && v !== '-1');
    };
    // The page of each kind: how its session logs in, the menu entry that opens it, what to choose first.
    const paginas = [
        { nome: 'espelho da equipe (gestor)', entrada: '/teste/gestor', menu: 'LNKMENUESPELHOPONTOEQUIPE',
            membro: true, inicio: 'LBLPERIODOINICIO' },
        { nome: 'espelho do colaborador', entrada: '/teste/colaborador', menu: 'LNKMENUESPELHOPONTO', membro: false,
            inicio: 'LBLDATAINICIO' },
    ];
    async function abrirSessao(pagina) {
        const sessao = { origem: origemNova() };
        const inicio = await pedir('GET', '/', undefined, sessao);
        sessao.cookie = /QXSID=([0-9a-f]+)/.exec(String(inicio.headers['set-cookie']))?.[1];
        sessao.csrf = /name="qx_csrf" value="([0-9a-f]+)"/.exec(inicio.corpo)?.[1];
        if (!sessao.cookie || !sessao.csrf) throw new Error('sessão não aberta: resposta ' + inicio.status);
        await navegar('GET', pagina.entrada, undefined, sessao);
        let r = await navegar('POST', '/', { qx_control: pagina.menu, qx_event: 'click' }, sessao);
        if (!r.corpo.includes('DBLOOKUPCOMBOBOXPERIODO')) throw new Error(pagina.nome + ': a página não abriu');
        if (pagina.membro) {
            const membros = opcoes(r.corpo, 'CMBPESSOAS');
            r = await navegar('POST', '/', { qx_control: 'CMBPESSOAS', qx_event: 'change', CMBPESSOAS: membros[0] },
                sessao);
        }
        sessao.periodos = opcoes(r.corpo, 'DBLOOKUPCOMBOBOXPERIODO').slice(0, 2);
        if (sessao.periodos.length < 2) throw new Error(pagina.nome + ': menos de dois períodos');
        sessao.vez = 0;
        sessao.inicio = pagina.inicio;
        return sessao;
    }
    // A period change, which must come back with the period's first day.
    const trocar = async (sessao) => {
        const periodo = sessao.periodos[sessao.vez++ % 2];
        const inicio = performance.now();
        const r = await navegar('POST', '/',
            { qx_control: 'DBLOOKUPCOMBOBOXPERIODO', qx_event: 'change', DBLOOKUPCOMBOBOXPERIODO: periodo }, sessao);
        if (!new RegExp(`id="${sessao.inicio}"[^>]*>\\d{2}/\\d{2}/\\d{4}`).test(r.corpo))
            throw new Error('a troca de período não mostrou o período');
        return performance.now() - inicio;
    };
    const empresa = criarEmpresaDemo();
    // A live database has its planner statistics: without them the run would measure plans chosen blind until
    // autovacuum happens to analyse the freshly loaded tables.
    sqlDaEmpresa(empresa, "do $$ declare t text; begin for t in select tablename from pg_tables where schemaname = " +
        "current_schema() loop execute format('analyze %I', t); end loop; end $$");
    const servidor = await iniciarServidor({ QX_TESTE_TIMER_MS: '600000', QX_TESTE_INSTRUCOES: '1' }, empresa.config,
        ['taskset', '-c', nucleosServidor]);
    try {
        url = new URL(servidor.url);
        const controle = { origem: origemNova() };
        // One session's requests run one at a time: the replays under load go through the pages' own sessions.
        const instrucoes = async (acao, nome = '', sessao = controle) => {
            const r = await pedir('GET', `/teste/instrucoes/${acao}?nome=${encodeURIComponent(nome)}`, undefined,
                sessao);
            if (r.status !== 200) throw new Error(`instruções (${acao}): resposta ${r.status}`);
            return JSON.parse(r.corpo);
        };
        for (const pagina of paginas) {
            pagina.sessoes = await emParalelo(Array.from({ length: SESSOES }, () => () => abrirSessao(pagina)),
                concorrencia);
            // One change recorded alone, after one that warms the page and the server's statement cache.
            await trocar(pagina.sessoes[0]);
            await instrucoes('gravar');
            await trocar(pagina.sessoes[0]);
            pagina.instrucoes = (await instrucoes('parar', pagina.nome)).instrucoes;
            await instrucoes('reproduzir', pagina.nome);
            pagina.trocas = [];
            pagina.sozinhas = [];
            pagina.pedidos = [];
        }
        // A round that is not measured first: the server's connections, the page's and the replay's alike, have then
        // run every statement often enough for the database to have settled on its plans, as in a server that has
        // been up for a while.
        const rodada = (medir) => {
            const tarefas = [];
            for (let s = 0; s < SESSOES; ++s)
                for (const pagina of paginas) {
                    tarefas.push(async () => {
                        const ms = await trocar(pagina.sessoes[s]);
                        if (medir) pagina.trocas.push(ms);
                    });
                    // Through a session far from this one: a session's requests wait for each other.
                    const outra = pagina.sessoes[(s + Math.floor(SESSOES / 2)) % SESSOES];
                    tarefas.push(async () => {
                        const inicio = performance.now();
                        const { ms } = await instrucoes('reproduzir', pagina.nome, outra);
                        if (!medir) return;
                        pagina.pedidos.push(performance.now() - inicio);
                        pagina.sozinhas.push(ms);
                    });
                }
            return tarefas;
        };
        await emParalelo(rodada(false), concorrencia);
        const tarefas = [];
        for (let t = 0; t < TROCAS; ++t) tarefas.push(...rodada(true));
        await emParalelo(tarefas, concorrencia);
        console.log(`${SESSOES} sessões por página, ${TROCAS} trocas de período por sessão, ${concorrencia} pedidos ` +
            `simultâneos; servidor nos núcleos ${nucleosServidor}; carga da máquina ao fim: ` +
            os.loadavg().map((c) => c.toFixed(1)).join(' '));
        for (const pagina of paginas) {
            const p95 = percentil(pagina.trocas, 95);
            const p95Sql = percentil(pagina.sozinhas, 95);
            const p95Pedido = percentil(pagina.pedidos, 95);
            console.log(`${pagina.nome}: ${pagina.instrucoes} instruções por troca; troca p50 ` +
                `${percentil(pagina.trocas, 50).toFixed(1)} ms, p95 ${p95.toFixed(1)} ms; instruções sozinhas p50 ` +
                `${percentil(pagina.sozinhas, 50).toFixed(1)} ms, p95 ${p95Sql.toFixed(1)} ms; ` +
                `p95 troca / p95 instruções ${(p95 / p95Sql).toFixed(2)} (meta: até 1,5)`);
            // The replay's whole request, as the client sees it: the same HTTP round trip as a change, without the
            // page.
            console.log(`${' '.repeat(pagina.nome.length + 2)}pedido das instruções sozinhas p50 ` +
                `${percentil(pagina.pedidos, 50).toFixed(1)} ms, p95 ${p95Pedido.toFixed(1)} ms; p95 troca / p95 ` +
                `pedido ${(p95 / p95Pedido).toFixed(2)}`);
        }
    } finally {
        await servidor.parar();
        empresa.apagar();
    }
}

// ---- a burst of logins at a shift start
async function rajadaLogin() {
    const SESSOES = Number(process.argv[4] ?? 200);
    const { nucleos, nucleosServidor, criarEmpresaDemo, iniciarServidor, sqlDaEmpresa, emParalelo, percentil,
        pedirNaSessao, origemNova } = await modoComDemo();
    let url;
    const pedir = (metodo, caminho, campos, sessao) => pedirNaSessao(url, metodo, caminho, campos, sessao);
    async function navegar(metodo, caminho, campos, sessao) {
        const r = await pedir(metodo, caminho, campos, sessao);
        if (r.status === 303 || r.status === 302) return pedir('GET', '/', undefined, sessao);
        return r;
    }
    const naHome = (r) => r.status === 200 && r.corpo.includes('LNKMENUHOMECOLABORADOR');
    async function abrirLogin() {
        const sessao = { origem: origemNova() };
        const r = await pedir('GET', '/', undefined, sessao);
        sessao.csrf = /name="qx_csrf" value="([0-9a-f]+)"/.exec(r.corpo)?.[1];
        if (!sessao.cookie || !sessao.csrf || !r.corpo.includes('TXTSENHACOLABORADOR'))
            throw new Error('a página de login não abriu: resposta ' + r.status);
        return sessao;
    }
    // The login as the page posts it; answers why it failed, or null when it reached the employee's home.
    async function entrar(sessao, { login, senha }) {
        try {
            const r = await navegar('POST', '/', { qx_control: 'LNKLOGIN', qx_event: 'click',
                TXTUSUARIOCOLABORADOR: login, TXTSENHACOLABORADOR: senha }, sessao);
            if (naHome(r)) return null;
            const alerta = /alert\(("(?:[^"\\]|\\.)*")\)/.exec(r.corpo)?.[1];
            return `resposta ${r.status}${alerta ? ': ' + JSON.parse(alerta) : ''}`;
        } catch (e) {
            return String(e?.message ?? e);
        }
    }

    const empresa = criarEmpresaDemo();
    sqlDaEmpresa(empresa, "do $$ declare t text; begin for t in select tablename from pg_tables where schemaname = " +
        "current_schema() loop execute format('analyze %I', t); end loop; end $$");
    const arquivoLogins = join(dirname(empresa.config), `demo-logins-${empresa.schema}.txt`);
    const todos = readFileSync(arquivoLogins, 'utf8').split('\nTodos os logins:')[1].split('\n')
        .map((linha) => /^(.+?)\s{2,}(.+?)\s+(\d{11})\s+(\S+)\s*$/.exec(linha))
        .filter((m) => m && m[1] !== 'Perfil')
        .map((m) => ({ login: m[3], senha: m[4] }));
    const servidor = await iniciarServidor({ QX_TESTE_TIMER_MS: '600000',
        QX_TESTE_PAGINA_INICIAL: 'TWebPortalColaborador' }, empresa.config, ['taskset', '-c', nucleosServidor]);
    try {
        url = new URL(servidor.url);
        // The people who get in (not the candidates, the dismissed, those who must change the password first), each
        // logged in once before the burst, as on any earlier day.
        const entram = (await emParalelo(todos.map((l) => async () =>
            ((await entrar(await abrirLogin(), l)) === null ? l : null)), 4)).filter(Boolean);
        if (entram.length === 0) throw new Error('nenhum login da empresa de demonstração entrou');
        const sessoes = await emParalelo(Array.from({ length: SESSOES }, () => abrirLogin), 16);
        const espectador = { origem: origemNova() };
        await pedir('GET', '/', undefined, espectador);
        if (!naHome(await navegar('GET', '/teste/colaborador', undefined, espectador)))
            throw new Error('o espectador não chegou à home');

        let emCurso = true;
        const paginas = [];
        const falhasEspectador = [];
        const espectar = (async () => {
            while (emCurso) {
                const inicio = performance.now();
                const r = await pedir('GET', '/', undefined, espectador);
                paginas.push(performance.now() - inicio);
                if (!naHome(r)) falhasEspectador.push(r.status);
            }
        })();
        const inicioRajada = performance.now();
        const logins = await Promise.all(sessoes.map(async (sessao, i) => {
            const inicio = performance.now();
            const falha = await entrar(sessao, entram[i % entram.length]);
            return { falha, ms: performance.now() - inicio };
        }));
        const duracao = performance.now() - inicioRajada;
        emCurso = false;
        await espectar;

        const falhas = logins.filter((l) => l.falha);
        const porMotivo = {};
        for (const f of falhas) porMotivo[f.falha] = (porMotivo[f.falha] ?? 0) + 1;
        const ms = logins.map((l) => l.ms);
        console.log(`${SESSOES} logins ao mesmo tempo (${entram.length} pessoas, ${Math.ceil(SESSOES / entram.length)} ` +
            `sessões por pessoa no máximo); servidor nos núcleos ${nucleosServidor} de ${nucleos}; carga da máquina ` +
            `ao fim: ` + os.loadavg().map((c) => c.toFixed(1)).join(' '));
        console.log(`falhas: ${falhas.length}${falhas.length ? ' ' + JSON.stringify(porMotivo) : ''}`);
        console.log(`login até a home: p50 ${percentil(ms, 50).toFixed(0)} ms, p95 ${percentil(ms, 95).toFixed(0)} ms, ` +
            `máximo ${Math.max(...ms).toFixed(0)} ms; rajada inteira em ${(duracao / 1000).toFixed(1)} s`);
        console.log(`página do espectador durante a rajada: ${paginas.length} pedidos, p50 ` +
            `${percentil(paginas, 50).toFixed(0)} ms, p95 ${percentil(paginas, 95).toFixed(0)} ms; ` +
            `falhas: ${falhasEspectador.length}`);
        if (falhas.length || falhasEspectador.length) process.exitCode = 1;
    } finally {
        await servidor.parar();
        empresa.apagar();
    }
}

if (process.argv[2] === 'cliente') cliente();
else if (process.argv[2] === 'espelhos') await espelhos();
else if (process.argv[2] === 'login') await rajadaLogin();
else await coordenar();
