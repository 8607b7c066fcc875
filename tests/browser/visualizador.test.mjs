// The portal's PDF viewer (files/pdf/web/viewer.html) in a real browser: it draws a PDF the portal printed and serves
// through a one-time address, and refuses any other address, of another site or of this one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servidorDoArquivo } from './support/servidor.mjs';
import { imprimirPaginaTeste, novaNavegacao } from './support/sessao.mjs';

const ambiente = servidorDoArquivo('TPaginaTesteImpressao');

const visualizador = (arquivo) =>
    ambiente.servidor.url + '/files/pdf/web/viewer.html?file=' + encodeURIComponent(arquivo);

test('o visualizador desenha o PDF do endereço de uso único', { timeout: 60000 }, async () => {
    const { page, fechar } = await novaNavegacao(ambiente, { semAlertas: true });
    const url = await imprimirPaginaTeste(page, ambiente.servidor.url);
    await page.goto(visualizador(url));
    await page.waitForSelector('#paginas canvas');
    // Something is drawn on the page: not every pixel is white.
    await page.waitForFunction(() => {
        const c = document.querySelector('#paginas canvas');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        for (let i = 0; i < d.length; i += 4) if (d[i] < 128 && d[i + 3] > 0) return true;
        return false;
    });
    assert.equal(await page.locator('#erro').isHidden(), true);
    // The viewer read the address once: it answers no more, and a reload shows the error instead.
    assert.equal(await page.evaluate(async (u) => (await fetch(u)).status, url), 404);
    await page.reload();
    await page.waitForSelector('#erro:not([hidden])');
    await fechar();
});

test('o visualizador recusa endereços que não são do portal', { timeout: 60000 }, async () => {
    const context = await ambiente.navegador.browser.newContext();
    const pedidos = [];
    await context.route('**/*', (route) => {
        pedidos.push(route.request().url());
        const url = new URL(route.request().url());
        if (url.hostname === 'exemplo.invalid') return route.fulfill({ status: 200, body: '%PDF-1.4' });
        return route.continue();
    });
    const page = await context.newPage();
    for (const arquivo of [
        'https://exemplo.invalid/qx/cache/0123456789abcdef',
        '//exemplo.invalid/qx/cache/0123456789abcdef',
        '/files/img/favicon.ico',
        '/qx/cache/../../files/img/favicon.ico',
        'javascript:alert(1)',
    ]) {
        await page.goto(visualizador(arquivo));
        await page.waitForSelector('#erro:not([hidden])');
        assert.equal(await page.locator('#paginas canvas').count(), 0, arquivo);
    }
    // The viewer's own address carries the parameter: only what it fetched counts.
    const buscados = pedidos
        .map((u) => new URL(u))
        .filter((u) => u.hostname === 'exemplo.invalid' || u.pathname.endsWith('favicon.ico'));
    assert.deepEqual(buscados.map(String), []);
    await context.close();
});
