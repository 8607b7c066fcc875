// Logging in on the demo company in chromium, as a new user would: the printed logins typed on the login page,
// "Manter conectado" logging in again from a new browser that carries only its cookie, and the logout's question.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { empresaDemoDoBloco, entrarColaborador } from './support/servidor.mjs';
import { aguardarMensagemCom, aguardarMensagens, mensagensDoContexto } from './support/vigia.mjs';

describe('login na empresa de demonstração', () => {
    const ambiente = empresaDemoDoBloco('TWebIndex');

    // Who the header of a page without a menu greets: the unknown-address page shows it to anyone.
    async function saudacao(page) {
        await page.goto(ambiente.servidor.url + '/colab/endereco-inexistente/');
        await page.locator('#mensagem-atalho').waitFor();
        return (await page.locator('#header .navbar-right').innerText()).trim();
    }

    const entrar = (page, login, manter = false) => entrarColaborador(page, ambiente.servidor.url, login, manter);
    // The printed candidates, the hired one too, log in on the candidates' form and have no employee password.
    const ehColaborador = (l) => !l.perfil.startsWith('Candidato');

    // Some sixty printed logins, each typed key by key in a new browser: on a machine busy with other work that has
    // taken over two minutes, so the bound against a hang is wider than the other cases'.
    test('os logins impressos entram pelo formulário de login', { timeout: 600000 }, async () => {
        const colaboradores = ambiente.logins.filter(ehColaborador);
        assert.ok(colaboradores.length >= 4, JSON.stringify(ambiente.logins));
        for (const l of colaboradores) {
            const context = await ambiente.navegador.browser.newContext();
            const page = await context.newPage();
            await entrar(page, l);
            if (l.perfil === 'Colaborador (senha padrão)') {
                // The default password must be changed first: any address of the session leads back to the change.
                await page.locator('#TXTCONFIRMARSENHA').waitFor();
                await page.goto(ambiente.servidor.url + '/colab/endereco-inexistente/');
                await page.locator('#TXTCONFIRMARSENHA').waitFor();
                assert.equal(await page.locator('#mensagem-atalho').count(), 0);
            } else {
                assert.doesNotMatch(await saudacao(page), /Visitante/, l.perfil);
            }
            await context.close();
        }
    });

    test('uma senha errada não entra', { timeout: 60000 }, async () => {
        const context = await ambiente.navegador.browser.newContext();
        const page = await context.newPage();
        const alertas = mensagensDoContexto(context).textos;
        const l = ambiente.logins.find(ehColaborador);
        await page.goto(ambiente.servidor.url + '/');
        await page.getByText('Portal do Colaborador').click();
        await page.getByPlaceholder('Digite seu CPF').fill(l.login);
        await page.getByPlaceholder('Digite sua senha').fill(l.senha + 'x');
        await page.getByText('Login', { exact: true }).click();
        // The login box is on the page before the answer comes: wait for the answer's message itself.
        await aguardarMensagemCom(page, /Usuário\/senha/);
        await aguardarMensagens(page);
        assert.deepEqual(alertas, ['Usuário/senha não foram encontrados']);
        assert.match(await saudacao(page), /Visitante/);
        await context.close();
    });

    test('"Manter conectado" entra de novo num navegador novo com o cookie', { timeout: 60000 }, async () => {
        const l = ambiente.logins.find(ehColaborador);
        const primeiro = await ambiente.navegador.browser.newContext();
        const page = await primeiro.newPage();
        await entrar(page, l, true);
        const cookie = (await primeiro.cookies()).find((c) => c.name === 'Quorinax_userInfoColab');
        assert.ok(cookie, 'cookie de manter conectado');
        assert.match(cookie.value, /^[0-9a-f]{32}$/);
        assert.ok(cookie.httpOnly);
        await primeiro.close();

        const segundo = await ambiente.navegador.browser.newContext();
        await segundo.addCookies([cookie]);
        const outra = await segundo.newPage();
        await outra.goto(ambiente.servidor.url + '/');
        assert.doesNotMatch(await saudacao(outra), /Visitante/);
        await segundo.close();
    });

    test('"Usuário" e "Senha" da página de login levam aos seus campos', { timeout: 60000 }, async () => {
        const context = await ambiente.navegador.browser.newContext();
        const page = await context.newPage();
        const l = ambiente.logins.find(ehColaborador);
        await page.goto(ambiente.servidor.url + '/');
        await page.getByText('Portal do Colaborador').click();
        // A click on a label puts the cursor in its field, as a user and a screen reader find it.
        await page.getByText('Usuário', { exact: true }).click();
        assert.equal(await page.evaluate(() => document.activeElement.id), 'TXTUSUARIOCOLABORADOR');
        await page.keyboard.type(l.login);
        await page.getByText('Senha', { exact: true }).click();
        assert.equal(await page.evaluate(() => document.activeElement.id), 'TXTSENHACOLABORADOR');
        await page.getByLabel('Senha', { exact: true }).pressSequentially(l.senha);
        assert.equal(await page.getByLabel('Usuário', { exact: true }).inputValue(), l.login);
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => !document.querySelector('#TXTSENHACOLABORADOR'));
        assert.doesNotMatch(await saudacao(page), /Visitante/);
        await context.close();
    });

    // The menus of the employee, the manager and the candidate end with "Efetuar Logout", and the header's link is
    // titled "Logout"; both ask before the session ends.
    test('"Efetuar Logout" no menu e o link "Logout" perguntam "Deseja realmente sair?" e saem', { timeout: 300000 },
        async () => {
            const perfis = [
                ['colaborador', (page) => entrar(page, ambiente.logins.find(ehColaborador))],
                ['gestor', async (page) => {
                    await entrar(page, ambiente.login('Gestor (2 equipes)'));
                    await page.locator('#LNKGESTOR').click();
                    await page.locator('#LBLCOUNTEQUIPE').waitFor();
                }],
                ['candidato', async (page) => {
                    const { login, senha } = ambiente.login('Candidato');
                    await page.goto(ambiente.servidor.url + '/');
                    await page.getByText('Portal do Candidato').click();
                    await page.getByPlaceholder('Digite o CPF').fill(login);
                    await page.getByPlaceholder('Digite sua senha').fill(senha);
                    await page.locator('#LNKLOGIN').click();
                    await page.getByRole('heading', { name: 'Processos seletivos abertos' }).waitFor();
                }],
            ];
            for (const [perfil, entrarComo] of perfis) {
                for (const porOnde of ['menu', 'link']) {
                    const context = await ambiente.navegador.browser.newContext();
                    const page = await context.newPage();
                    await entrarComo(page);
                    const menu = page.locator('a[id^="LNKMENU"]', { hasText: 'Efetuar Logout' });
                    assert.equal(await menu.count(), 1, perfil);
                    assert.equal((await menu.innerText()).trim(), 'Efetuar Logout', perfil);
                    const link = page.locator('a[title="Logout"]');
                    assert.equal(await link.count(), 1, perfil);
                    assert.equal(await link.getAttribute('aria-label'), 'Sair', perfil);
                    const perguntas = mensagensDoContexto(context).completas;
                    await (porOnde === 'menu' ? menu : link).click();
                    await page.getByText('Portal do Colaborador').waitFor();
                    assert.deepEqual(perguntas,
                        [{ titulo: 'Confirmação', texto: 'Deseja realmente sair?', botoes: ['Sim', 'Não'] }],
                        perfil + ' ' + porOnde);
                    assert.match(await saudacao(page), /Visitante/, perfil + ' ' + porOnde);
                    await context.close();
                }
            }
        });
});
