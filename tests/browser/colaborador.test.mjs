// The employee pages in chromium on the demo company, with a printed employee logged in through the login page: the
// home's unread notices and birthdays, a notice read that leaves the unread count, and the benefit month selector
// that leads to the month's movements and back.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { empresaDemoDoBloco, entrarColaborador } from './support/servidor.mjs';

describe('páginas do colaborador na empresa de demonstração', () => {
    const ambiente = empresaDemoDoBloco('TWebIndex');

    async function entrar() {
        const context = await ambiente.navegador.browser.newContext();
        const page = await context.newPage();
        const erros = [];
        page.on('pageerror', (e) => erros.push(e.message));
        page.on('dialog', (d) => d.accept());
        const login = ambiente.logins.find((l) => l.perfil === 'Colaborador (equipe Produção)');
        await entrarColaborador(page, ambiente.servidor.url, login);
        await page.goto(ambiente.servidor.url + '/colab/');
        await page.locator('#LNKMENUHOMECOLABORADOR').waitFor();
        return {
            page,
            async fechar() {
                assert.deepEqual(erros, []);
                await context.close();
            },
        };
    }

    test('a home mostra os avisos não lidos e os aniversariantes; ler um aviso o tira da contagem', { timeout: 90000 },
        async () => {
            const { page, fechar } = await entrar();
            const avisos = page.locator('#DBGAVISOS');
            assert.match(await avisos.innerText(), /Campanha de vacinação contra a gripe/);
            // The notice that ended yesterday is gone.
            assert.doesNotMatch(await avisos.innerText(), /Recesso de carnaval/);
            assert.ok((await page.locator('#LISTANIVERSARIANTES li').count()) >= 1);
            const antes = Number(await page.locator('#LBLCOUNTNOTICIAS').innerText());
            assert.ok(antes >= 1);
            await page.locator('#DBGAVISOS a', { hasText: 'Campanha de vacinação contra a gripe' }).click();
            await page.getByText('Traga a sua carteira de vacinação.').waitFor();
            await page.goto(ambiente.servidor.url + '/colab/');
            await page.locator('#LNKMENUHOMECOLABORADOR').waitFor();
            assert.equal(Number(await page.locator('#LBLCOUNTNOTICIAS').innerText()), antes - 1);
            assert.doesNotMatch(await page.locator('#DBGAVISOS').innerText(), /Campanha de vacinação/);
            await fechar();
        });

    test('o mês escolhido nos benefícios leva às movimentações e "Voltar" traz de volta', { timeout: 90000 },
        async () => {
            const { page, fechar } = await entrar();
            await page.locator('#LNKMENUBENEFICIOS').click();
            await page.locator('#CMBCOMPETENCIACOLAB').waitFor();
            assert.match(await page.locator('#DBGBENCOLABORADOR').innerText(), /Vale-alimentação/);
            // The latest month is still open and has no movement: the message, and the page stays.
            const mensagens = [];
            page.on('dialog', (d) => mensagens.push(d.message()));
            await page.locator('#LNKVERMOVIMENTACAO').click();
            await page.waitForFunction(() => !document.documentElement.classList.contains('qx-ocupado'));
            await page.waitForTimeout(300);
            assert.deepEqual(mensagens, ['Não houve movimentação nesta competência']);
            // The month before it, closed, has the vouchers' movements.
            const anterior = await page.locator('#CMBCOMPETENCIACOLAB option').nth(1).getAttribute('value');
            await page.locator('#CMBCOMPETENCIACOLAB').selectOption(anterior);
            await page.waitForTimeout(300);
            await page.locator('#LNKVERMOVIMENTACAO').click();
            await page.locator('#DBGMOVIMENTOSBENEFICIO').waitFor();
            assert.match(await page.locator('#DBGMOVIMENTOSBENEFICIO').innerText(), /Recarga mensal/);
            await page.locator('#LNKVOLTAR').click();
            await page.locator('#CMBCOMPETENCIACOLAB').waitFor();
            await fechar();
        });
});
