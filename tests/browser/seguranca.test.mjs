// What an attacker tried against the page framework, seen from a real browser on the test build's attack page: no
// script of theirs runs.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servidorDoArquivo } from './support/servidor.mjs';

const ambiente = servidorDoArquivo('TPaginaTesteAtaque');

async function abrir() {
    const context = await ambiente.navegador.browser.newContext();
    const page = await context.newPage();
    const dialogos = [];
    page.on('dialog', async (d) => {
        dialogos.push(d.message());
        await d.dismiss();
    });
    await page.goto(ambiente.servidor.url + '/');
    await page.waitForFunction(() => document.readyState === 'complete');
    return { context, page, dialogos };
}

test('dados com o marcador das linhas de início não fazem rodar script', { timeout: 60000 }, async () => {
    const { context, page, dialogos } = await abrir();
    // The page's ready line ran where the template put it, as script.
    await page.waitForFunction(() => typeof window.modeloAviso === 'string');
    await page.waitForTimeout(300);
    assert.deepEqual(dialogos, []);
    assert.equal(await page.locator('#LBLOBSERVACAO').innerText(), 'Observação gravada: /*fix-end-page*/ fim }');
    assert.equal(await page.locator('img[src=x]').count(), 0);
    await context.close();
});

test('o evento de um controle oculto não roda nada', { timeout: 60000 }, async () => {
    const { context, page, dialogos } = await abrir();
    assert.equal(await page.locator('#LNKOCULTO').isVisible(), false);
    // The page offers no event for it; one sent by hand is refused all the same.
    const resposta = page.waitForResponse((r) => r.request().method() === 'POST');
    await page.evaluate(() => window.qx.send('LNKOCULTO', 'click'));
    await resposta;
    await page.waitForFunction(() => document.getElementById('LBLTEXTO') !== null);
    assert.equal(await page.locator('#LBLTEXTO').innerText(), 'Nada ainda');
    assert.deepEqual(dialogos, []);
    await context.close();
});
