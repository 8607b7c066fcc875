// What every page a browser test opens is held to, whatever the test itself reads: no script error and no error in
// the console, no file of the portal's own (under /files/) missing and no image without its file, no browser alert or
// confirmation box (the portal shows its messages in its own dialog) and no English word of a short list on the page. iniciarNavegador puts every
// new context of its browser under watch; closing the context fails on what was found, after closing it.
//
// The portal's message dialog is answered as a user would, with its first button ("OK", or "Sim" for a
// confirmation), unless the context was created with { qxResponderMensagens: false }; the messages are kept in order
// (mensagensDoContexto) and proximaMensagem waits for the next one.
import assert from 'node:assert/strict';
import { EventEmitter } from 'node:events';

// Words that mean English reached the page; the product's old name counts as foreign too.
export const PALAVRAS_ESTRANGEIRAS = [
    'Log out', 'Sign in', 'cover image', 'cover user', 'Step', 'Close', 'Cancel', 'Submit', 'Loading',
    'Search', 'Previous', 'Next', 'Save', 'Delete', 'Warning', 'Error', 'Success', 'KV9',
];

// A one-time address (a printed PDF, a photo) answers once and then refuses by design; the tests that read one twice
// or from another session see the refusal in the console.
const USO_UNICO = /\/qx\/cache\//;

const registros = new WeakMap();

function registroDe(context) {
    const r = registros.get(context);
    if (!r) throw new Error('contexto sem vigia: crie-o pelo navegador de iniciarNavegador');
    return r;
}

// The messages the portal showed in the context's pages, in order: their texts (an array the test may empty) and,
// beside them, each with its title and buttons.
export function mensagensDoContexto(context) {
    const r = registroDe(context);
    return { textos: r.textos, completas: r.mensagens };
}

// The text of the next message the portal shows in the page's context.
export function proximaMensagem(page) {
    const r = registroDe(page.context());
    return new Promise((resolve) => r.eventos.once('mensagem', (m) => resolve(m.texto)));
}

// Waits until the context's pages have shown a message, from the `desde`-th on, that `aceita` takes (at once if one was
// shown already) and answers it, with its title and buttons; the test's own time limit ends a wait for a message that
// never comes.
export function aguardarMensagemQue(page, aceita, desde = 0) {
    const r = registroDe(page.context());
    const achada = r.mensagens.slice(desde).find(aceita);
    if (achada !== undefined) return Promise.resolve(achada);
    return new Promise((resolve) => {
        const ouvir = (m) => {
            if (!aceita(m)) return;
            r.eventos.off('mensagem', ouvir);
            resolve(m);
        };
        r.eventos.on('mensagem', ouvir);
    });
}

// Waits until the context's pages have shown a message that matches `padrao` and answers its text.
export async function aguardarMensagemCom(page, padrao) {
    return (await aguardarMensagemQue(page, (m) => padrao.test(m.texto))).texto;
}

// Lets the test's own pages do what the checks would refuse, each kind with the patterns it expects: console errors
// (`console`) or page texts (`palavras`, the words allowed).
export function permitir(context, { console: erros = [], palavras = [] } = {}) {
    const r = registroDe(context);
    r.permitidos.console.push(...erros);
    r.permitidos.palavras.push(...palavras);
}

// Runs in the page: the words of the list that its visible text or the texts of its elements' names hold, and its
// images without an address or whose file did not load.
function conferirNaPagina(palavras) {
    if (!document.body) return { palavras: [], imagens: [] };
    const imagens = [];
    for (const img of document.images) {
        // An image the page refused an address for has none at all; an empty address is a page that forgot it.
        const src = img.getAttribute('src');
        if (src === null || src.startsWith('/qx/cache/')) continue;
        if (src.trim() === '') imagens.push(`imagem sem endereço: ${img.outerHTML}`);
        else if (img.complete && img.naturalWidth === 0) imagens.push(`imagem que não carregou: ${src}`);
    }
    const textos = [document.title, document.body.innerText];
    for (const el of document.querySelectorAll('[alt], [title], [aria-label], [placeholder], input[type=button], input[type=submit]')) {
        const visivel = el.getClientRects().length > 0 || el.tagName === 'IMG';
        if (!visivel) continue;
        for (const a of ['alt', 'title', 'aria-label', 'placeholder']) if (el.hasAttribute(a)) textos.push(el.getAttribute(a));
        if (el.tagName === 'INPUT') textos.push(el.value);
    }
    const texto = textos.join('\n');
    return {
        palavras: palavras.filter((p) => new RegExp('(^|[^\\p{L}\\p{N}])' + p + '($|[^\\p{L}\\p{N}])', 'u').test(texto)),
        imagens,
    };
}

// Runs in the page before its own scripts: reports each message dialog of the portal when it is shown and, unless
// told otherwise, answers it with its first button.
function observarMensagens(responder) {
    window.__qxMensagensPendentes = 0;
    new MutationObserver((mudancas) => {
        for (const m of mudancas)
            for (const no of m.addedNodes) {
                if (no.id !== 'qx-mensagem') continue;
                const botoes = Array.from(no.querySelectorAll('.modal-footer button'));
                const info = {
                    titulo: no.querySelector('.modal-title')?.textContent.trim() ?? '',
                    texto: no.querySelector('.qx-mensagem-texto')?.textContent ?? '',
                    botoes: botoes.map((b) => b.textContent),
                };
                ++window.__qxMensagensPendentes;
                if (responder) botoes[0]?.click();
                window.__qxMensagemMostrada(info).finally(() => --window.__qxMensagensPendentes);
            }
    }).observe(document, { childList: true, subtree: true });
}

function vigiarPagina(page, r) {
    page.on('pageerror', (e) => r.achados.push('erro de script: ' + e.message));
    page.on('console', (m) => {
        if (m.type() !== 'error') return;
        const onde = m.location()?.url ? ` (${m.location().url})` : '';
        r.consoleErros.push(m.text() + onde);
    });
    page.on('response', (resposta) => {
        const url = new URL(resposta.url());
        const proprio = url.hostname === '127.0.0.1' && (url.pathname.startsWith('/files/') || url.pathname === '/favicon.ico');
        if (proprio && resposta.status() === 404) r.achados.push('arquivo do portal não encontrado (404): ' + url.pathname);
    });
    page.on('dialog', async (d) => {
        r.achados.push(`caixa do navegador (${d.type()}): ${d.message()}`);
        await d.dismiss().catch(() => {});
    });
    page.on('load', () => conferirPagina(page, r).catch(() => {}));
}

async function conferirPagina(page, r) {
    if (page.isClosed()) return;
    const achado = await page.evaluate(conferirNaPagina, PALAVRAS_ESTRANGEIRAS);
    for (const p of achado.palavras)
        if (!r.permitidos.palavras.includes(p)) r.naPagina.add(`palavra estrangeira: "${p}" em ${page.url()}`);
    for (const i of achado.imagens) r.naPagina.add(`${i} em ${page.url()}`);
}

// Puts the context under watch: called by iniciarNavegador for every context its browser creates.
export async function vigiarContexto(context, { responder = true } = {}) {
    const r = {
        achados: [],
        consoleErros: [],
        naPagina: new Set(),
        textos: [],
        mensagens: [],
        eventos: new EventEmitter(),
        permitidos: { console: [], palavras: [] },
    };
    registros.set(context, r);
    await context.exposeBinding('__qxMensagemMostrada', (_fonte, info) => {
        r.mensagens.push(info);
        r.textos.push(info.texto);
        r.eventos.emit('mensagem', info);
    });
    await context.addInitScript(observarMensagens, responder);
    context.on('page', (page) => vigiarPagina(page, r));
    const fechar = context.close.bind(context);
    context.close = async (...args) => {
        for (const page of context.pages()) await conferirPagina(page, r).catch(() => {});
        await fechar(...args);
        const erros = r.consoleErros.filter((e) => !USO_UNICO.test(e) && !r.permitidos.console.some((p) => p.test(e)));
        const achados = [...r.achados, ...erros.map((e) => 'erro no console: ' + e),
            ...r.naPagina];
        assert.deepEqual(achados, [], 'a página não passou na vigia');
    };
    return context;
}

// Waits until the messages the page showed have been taken down here (their report travels apart from the page).
export async function aguardarMensagens(page) {
    await page.waitForFunction(() => !(window.__qxMensagensPendentes > 0));
}
