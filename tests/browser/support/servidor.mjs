// Starts the test build of the program on a free loopback port and chromium headless, for the browser tests.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before } from 'node:test';
import { vigiarContexto } from './vigia.mjs';

function programa() {
    const exe = process.env.QX_SERVIDOR_TESTE;
    if (!exe) throw new Error('QX_SERVIDOR_TESTE não definido');
    return exe;
}

// The demo company in a schema of its own on the test cluster (the PG* variables that scripts/pg prints), loaded by
// the test build's own `db` commands as scripts/demo does, with the WebConfig.ini that names it. With `demo` false the
// schema holds the catalogue's tables and nothing of the company, for a test that writes its own fixture.
export function criarEmpresaDemo({ demo = true } = {}) {
    if (!process.env.PGPORT) throw new Error('PostgreSQL de teste não iniciado: eval "$(scripts/pg start DIR)"');
    const pasta = mkdtempSync(join(tmpdir(), 'qx-demo-'));
    const schema = 'b_' + process.pid + '_' + Date.now();
    const config = join(pasta, 'WebConfig.ini');
    const comandos = [['init'], ['demo', '--config', config], ['config', '--config', config]];
    for (const args of demo ? comandos : comandos.filter((c) => c[0] !== 'demo'))
        execFileSync(programa(), ['db', ...args, '--schema', schema], { stdio: ['ignore', 'ignore', 'pipe'] });
    return {
        config,
        schema,
        apagar() {
            execFileSync('psql', ['-qAt', '-c', `drop schema if exists ${schema} cascade`], { stdio: 'ignore' });
            rmSync(pasta, { recursive: true, force: true });
        },
    };
}

// The highlighted logins of the file the demo load wrote: profile, name, login (the CPF) and password.
export function loginsImpressos(empresa) {
    const texto = readFileSync(join(dirname(empresa.config), `demo-logins-${empresa.schema}.txt`), 'utf8');
    const destaques = texto.split('\nTodos os logins:')[0];
    const logins = [];
    for (const linha of destaques.split('\n')) {
        const m = /^(.+?)\s{2,}(.+?)\s+(\d{11})\s+(\S+)\s*$/.exec(linha);
        if (m) logins.push({ perfil: m[1], nome: m[2], login: m[3], senha: m[4] });
    }
    return logins;
}

// The CPF nobody has that the demo load printed for trying a registration.
export function cpfNovoImpresso(empresa) {
    const texto = readFileSync(join(dirname(empresa.config), `demo-logins-${empresa.schema}.txt`), 'utf8');
    const m = /"Não sou cadastrado" o CPF (\d{11})/.exec(texto);
    if (!m) throw new Error('a carga da demonstração não imprimiu um CPF livre');
    return m[1];
}

// The printed login of that profile.
export function loginDoPerfil(logins, perfil) {
    const login = logins.find((l) => l.perfil === perfil);
    if (!login) throw new Error('perfil sem login: ' + perfil + ' em ' + JSON.stringify(logins.map((l) => l.perfil)));
    return login;
}

// Runs the SQL in the demo company's schema and answers what psql printed, trimmed.
export function sqlDaEmpresa(empresa, comando) {
    return execFileSync('psql', ['-qAt', '-c', `set search_path to ${empresa.schema}; ${comando}`], {
        encoding: 'utf8',
    }).trim();
}

// Logs the login in through the employee login page, as a user types it.
export async function entrarColaborador(page, url, { login, senha }, manter = false) {
    await page.goto(url + '/');
    await page.getByText('Portal do Colaborador').click();
    await page.getByPlaceholder('Digite seu CPF').waitFor();
    await page.getByPlaceholder('Digite seu CPF').pressSequentially(login);
    await page.getByPlaceholder('Digite sua senha').pressSequentially(senha);
    if (manter) await page.getByText('Manter conectado').click();
    await page.getByPlaceholder('Digite sua senha').press('Enter');
    await page.waitForFunction(() => !document.querySelector('#TXTSENHACOLABORADOR'));
}

// A request of a test over plain HTTP, as fetch makes it but on a connection of its own (redirects are the test's to
// follow). fetch keeps a connection open for the next request and sends that request again on no other: when a test's
// synchronous step (psql) holds node's event loop past the server's keep-alive, the server has closed the connection
// by the time the request is written on it, and the request fails where a browser would have sent it again.
export function pedirHttp(url, opcoes = {}) {
    return fetch(url, { redirect: 'manual', ...opcoes, headers: { ...opcoes.headers, connection: 'close' } });
}

// Without a configuration file the program runs without a database, as the framework's test pages need. `prefixo`
// runs the program through another that execs it (taskset, say), so the pid stays the server's. `exe` is the test
// build unless another program is named (the real `quorinax`, whose path is QX_PORTAL).
export async function iniciarServidor(env = {}, config = null, prefixo = [], portaPedida = 0, exe = programa()) {
    const pasta = mkdtempSync(join(tmpdir(), 'qx-browser-'));
    const comando = [...prefixo, exe, 'serve', '--config', config ?? join(pasta, 'WebConfig.ini'), '--port', String(portaPedida)];
    const proc = spawn(comando[0], comando.slice(1), {
        env: { ...process.env, ...env },
        stdio: ['ignore', 'pipe', 'pipe'],
    });
    let log = '';
    let saida = '';
    proc.stderr.on('data', (d) => (log += d));
    const terminou = new Promise((r) => proc.on('exit', r));
    // Until it says which port it opened, or ends.
    const porta = await new Promise((resolve, reject) => {
        proc.stdout.on('data', (d) => {
            saida += d;
            const m = /ouvindo na porta (\d+)/.exec(saida);
            if (m) resolve(Number(m[1]));
        });
        proc.on('exit', (code) => reject(new Error('o servidor terminou (' + code + '): ' + saida + log)));
    });
    const encerrar = async (sinal) => {
        if (proc.exitCode === null && proc.signalCode === null) proc.kill(sinal);
        await terminou;
        rmSync(pasta, { recursive: true, force: true });
    };
    return {
        url: `http://127.0.0.1:${porta}`,
        porta,
        pid: proc.pid,
        log: () => log,
        // Resolves once the log shows `padrao` (a pattern without the g flag), looked at as each line is written.
        esperarNoLog: (padrao) => new Promise((resolve) => {
            const ver = () => {
                if (!padrao.test(log)) return;
                proc.stderr.off('data', ver);
                resolve();
            };
            proc.stderr.on('data', ver);
            ver();
        }),
        // What it printed (the setup code of a server without its connection file).
        saida: () => saida,
        // SIGSTOP and SIGCONT: a process that hangs and comes back.
        sinal: (nome) => proc.kill(nome),
        parar: () => encerrar('SIGTERM'),
        // kill -9: the process ends at once, with nothing of its own done.
        matar: () => encerrar('SIGKILL'),
    };
}

// Playwright gives every launch a new empty profile folder of its own (it refuses a --user-data-dir of ours).
// playwright-core is loaded here, not at the top, so that the load bench starts the server without it.
export async function iniciarNavegador() {
    const { chromium } = await import('playwright-core');
    const browser = await chromium.launch({
        executablePath: '/usr/bin/chromium',
        headless: true,
        args: [
            '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
        ],
    });
    // Waits in the tests end on their condition, not on a clock: a busy machine takes its time to load a page, and a
    // hang is caught by ctest's limit. Every context the tests open starts so, and is watched (support/vigia.mjs):
    // the option qxResponderMensagens: false leaves the portal's message dialogs for the test to answer.
    const abrirContexto = browser.newContext.bind(browser);
    browser.newContext = async ({ qxResponderMensagens = true, ...opcoes } = {}) => {
        const context = await abrirContexto(opcoes);
        context.setDefaultTimeout(0);
        context.setDefaultNavigationTimeout(0);
        return vigiarContexto(context, { responder: qxResponderMensagens });
    };
    return {
        browser,
        async fechar() {
            await browser.close();
        },
    };
}

// A new browser context on the server's start page that fails, when closed, on any script error the page raised.
export async function abrirPagina(navegador, url, opcoes = {}) {
    const context = await navegador.browser.newContext(opcoes);
    const page = await context.newPage();
    const erros = [];
    page.on('pageerror', (e) => erros.push(e.message));
    await page.goto(url + '/');
    return {
        page,
        async fechar() {
            if (erros.length) throw new Error('erros de script na página: ' + erros.join('; '));
            await context.close();
        },
    };
}

// The test file's server of the test build, without a database, on that start page, and its browser: both start
// before the file's tests and go after them (with QX_LOG set the server's log is printed at the end).
export function servidorDoArquivo(paginaInicial) {
    const ambiente = { servidor: null, navegador: null };
    before(async () => {
        ambiente.servidor = await iniciarServidor({ QX_TESTE_PAGINA_INICIAL: paginaInicial });
        ambiente.navegador = await iniciarNavegador();
    });
    after(async () => {
        if (process.env.QX_LOG) console.log(ambiente.servidor?.log());
        await ambiente.navegador?.fechar();
        await ambiente.servidor?.parar();
    });
    return ambiente;
}

// A loopback port that is free now, for a server whose address must be known before it starts (its urlBase).
export function portaLivre() {
    return new Promise((resolve, reject) => {
        const s = createServer();
        s.on('error', reject);
        s.listen(0, '127.0.0.1', () => {
            const { port } = s.address();
            s.close(() => resolve(port));
        });
    });
}

// The demo company, the test build's server on it with that start page and the browser, for the tests of the block
// (describe) that calls it: all three start before its tests and go after them, and `logins` holds the highlighted
// logins the load printed (with QX_LOG set the server's log is printed at the end). `preparar` runs on the loaded
// company before the server starts; `env` adds to the server's environment; `porta` is the server's port (any free
// one when 0); with `demo` false the schema is left without the company and its logins. `sql` runs SQL in the
// company's schema and `login` answers the printed login of a profile.
export function empresaDemoDoBloco(paginaInicial, { preparar, env = {}, demo = true, porta = 0 } = {}) {
    const ambiente = {
        empresa: null,
        servidor: null,
        navegador: null,
        logins: [],
        sql: (comando) => sqlDaEmpresa(ambiente.empresa, comando),
        login: (perfil) => loginDoPerfil(ambiente.logins, perfil),
    };
    before(async () => {
        ambiente.empresa = criarEmpresaDemo({ demo });
        if (demo) ambiente.logins = loginsImpressos(ambiente.empresa);
        await preparar?.(ambiente);
        ambiente.servidor = await iniciarServidor(
            { QX_TESTE_PAGINA_INICIAL: paginaInicial, ...env },
            ambiente.empresa.config,
            [],
            porta,
        );
        ambiente.navegador = await iniciarNavegador();
    });
    after(async () => {
        if (process.env.QX_LOG) console.log(ambiente.servidor?.log());
        await ambiente.navegador?.fechar();
        await ambiente.servidor?.parar();
        ambiente.empresa?.apagar();
    });
    return ambiente;
}
