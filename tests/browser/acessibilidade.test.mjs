// The accessibility check of the portal's pages in chromium on the demo company: axe-core (the npm package the setup
// installs) runs on the start and login pages, on every page the employee menu opens for a printed employee and on
// every page the manager menu opens for the printed manager, and fails on any serious or critical violation.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { empresaDemoDoBloco, entrarColaborador } from './support/servidor.mjs';
import { violacoes } from './support/sessao.mjs';

describe('acessibilidade das páginas', () => {
    const ambiente = empresaDemoDoBloco('TWebIndex');

    // Opens the area's home by its shortcut and checks it, then every page its menu opens.
    async function conferirArea(page, atalho) {
        const achados = {};
        await page.goto(ambiente.servidor.url + atalho);
        await page.locator('#menu a[id^="LNKMENU"]').first().waitFor();
        achados[atalho] = await violacoes(page);
        const entradas = await page.locator('#menu a[id^="LNKMENU"]').evaluateAll((as) => as.map((a) => a.id));
        assert.ok(entradas.length > 3, entradas.join(','));
        for (const id of entradas) {
            await page.goto(ambiente.servidor.url + atalho);
            await page.locator('#' + id).waitFor({ state: 'attached' });
            // The entry's event answers with the page it opens.
            const carregada = page.waitForEvent('load');
            await page.evaluate((i) => document.getElementById(i).click(), id);
            await carregada;
            achados[id + ' ' + (await page.title())] = await violacoes(page);
        }
        return Object.fromEntries(Object.entries(achados).filter(([, v]) => v.length));
    }

    test('as páginas de entrada e de login', async () => {
        const context = await ambiente.navegador.browser.newContext();
        const page = await context.newPage();
        await page.goto(ambiente.servidor.url + '/');
        const achados = { inicio: await violacoes(page) };
        await page.getByText('Portal do Colaborador').click();
        await page.getByPlaceholder('Digite seu CPF').waitFor();
        achados.login = await violacoes(page);
        assert.deepEqual(achados, { inicio: [], login: [] });
        await context.close();
    });

    for (const [perfil, atalho] of [
        ['Colaborador (equipe Produção)', '/colab/'],
        ['Estagiário(a)', '/colab/'],
        ['Gestor (2 equipes)', '/gestor/'],
    ]) {
        test(`as páginas do menu de ${perfil} em ${atalho}`, async () => {
            const context = await ambiente.navegador.browser.newContext();
            const page = await context.newPage();
            await entrarColaborador(page, ambiente.servidor.url, ambiente.logins.find((l) => l.perfil === perfil));
            assert.deepEqual(await conferirArea(page, atalho), {});
            await context.close();
        });
    }
});
