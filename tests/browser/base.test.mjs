// The portal's base pages in chromium, on the test build's pages without the database: the header without login, a
// people page refused without the employee login while the page shown stays, "Voltar" without a return page, an
// event refused once the login is gone, and a wizard of three steps.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { abrirPagina, servidorDoArquivo } from './support/servidor.mjs';
import { proximaMensagem } from './support/vigia.mjs';

const ambiente = servidorDoArquivo('TWebTesteBaseInicio');

const novaPagina = (opcoes = {}) => abrirPagina(ambiente.navegador, ambiente.servidor.url, opcoes);

const texto = (page, id) => page.locator('#' + id).innerText();
const alerta = (page) => proximaMensagem(page);

test('sem login o cabeçalho mostra "Visitante" duas vezes', { timeout: 60000 }, async () => {
    const { page, fechar } = await novaPagina();
    assert.equal(await texto(page, 'LBLUSUARIOAPELIDO'), 'Visitante');
    assert.equal(await texto(page, 'LBLUSUARIO'), 'Visitante');
    assert.match(await texto(page, 'LBLCOMPETENCIA'), /^Hoje: \d\d\/\d\d\/\d{4}$/);
    // No profile tab without a login.
    assert.equal(await page.locator('#liColaborador').isVisible(), false);
    await fechar();
});

test('a página de pessoas sem login de colaborador é recusada e a anterior continua', { timeout: 60000 }, async () => {
    const { page, fechar } = await novaPagina();
    const mensagem = alerta(page);
    await page.click('#LNKABRIRPESSOAS');
    assert.equal(await mensagem, 'Requerido login no módulo [Gestão de pessoas]');
    assert.equal(await texto(page, 'LBLINICIO'), 'Página inicial');
    assert.equal(await page.locator('#LBLPESSOAS').count(), 0);

    // "Voltar" with no return page registered does nothing.
    await page.click('#LNKVOLTAR');
    await page.waitForLoadState('networkidle');
    assert.equal(await texto(page, 'LBLINICIO'), 'Página inicial');
    await fechar();
});

test('um evento enviado depois que o login caiu é recusado', { timeout: 60000 }, async () => {
    const { page, fechar } = await novaPagina();
    await page.click('#LNKENTRAR');
    await page.waitForSelector('#LBLPESSOAS');
    assert.equal(await texto(page, 'LBLUSUARIOAPELIDO'), 'Maria');
    assert.equal(await texto(page, 'LBLUSUARIO'), 'Maria Souza');
    await page.click('#LNKACAO');
    await page.waitForFunction(() => document.getElementById('LBLACAO').innerText === 'Ação executada');

    await page.click('#LNKDERRUBAR');
    await page.waitForLoadState('networkidle');
    const mensagem = alerta(page);
    await page.click('#LNKACAO');
    assert.equal(await mensagem, 'Você não tem permissão para acessar essa funcionalidade');
    await page.waitForSelector('#LBLINICIO');
    assert.equal(await texto(page, 'LBLUSUARIOAPELIDO'), 'Visitante');
    await fechar();
});

test('um cadastro de três passos vai de "Próximo" a "Concluir"', { timeout: 60000 }, async () => {
    const { page, fechar } = await novaPagina();
    await page.click('#LNKCADASTRO');
    for (const [valor, botao] of [['Ana', 'Próximo'], ['Rua A', 'Próximo'], ['ana@exemplo.com', 'Concluir']]) {
        await page.waitForSelector('#TXTVALOR');
        assert.equal((await texto(page, 'LNKCONTINUAR')).trim(), botao);
        assert.equal(await page.locator('#LNKCONTINUAR2 .hidden-xs').innerText(), botao);
        assert.equal(await page.inputValue('#TXTVALOR'), '');
        await page.fill('#TXTVALOR', valor);
        const fim = botao === 'Concluir' ? alerta(page) : null;
        await page.click('#LNKCONTINUAR');
        if (fim) assert.equal(await fim, 'Cadastro concluído');
        else {
            await page.waitForFunction(() => document.getElementById('TXTVALOR')?.value === '');
            // The first step, saved, carries its check in the menu.
            assert.equal(await page.locator('#LNKMENUTWEBTESTEBASEPASSO1 .fa-check').count(), 1);
        }
    }
    await page.waitForSelector('#LBLINICIO');
    await fechar();
});
