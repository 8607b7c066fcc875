// The portal's own controls in chromium, on the test build's control page: links in grid cells and list rows, the
// modal dialog with a list box and a field typed into while it fades in, the grouped combo under select2, the uploader
// that posts by itself and the grid's information pop-up; and events the page never offered.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { abrirPagina, servidorDoArquivo } from './support/servidor.mjs';
import { dialogoMostrado } from './support/sessao.mjs';

const ambiente = servidorDoArquivo('TPaginaControles');
// A test's bound, not a wait: the date test types five dates and waits for the server to read each, and at load 40
// it took over a minute where it takes a few seconds alone.
const LIMITE = 240000;

// The page's scripts (the controls' own, the plug-ins', the ready lines) run without an error throughout a test.
const novaPagina = (opcoes = {}) => abrirPagina(ambiente.navegador, ambiente.servidor.url, opcoes);

const texto = (page, id) => page.locator('#' + id).innerText();
const esperarValor = (page, valor) =>
    page.waitForFunction((v) => document.getElementById('LBLVALOR').innerText === v, valor);

test('os links das linhas da grade e da lista levam ao valor que o servidor guarda para a linha', { timeout: LIMITE },
    async () => {
        const { page, fechar } = await novaPagina();
        // Three of the four rows are written, names escaped; the keys they stand for never reach the browser.
        assert.deepEqual(await page.locator('#DBGPESSOAS thead th').allInnerTexts(), ['Nome', 'Informações']);
        assert.deepEqual(await page.locator('#DBGPESSOAS tbody tr td:first-child').allInnerTexts(),
            ['Ana', 'Bia <b>', 'Caio']);
        assert.ok(!(await page.content()).includes('1002'));

        await page.click('#G0c0r2 a');
        await esperarValor(page, 'Matrícula de Bia <b>: 1002');
        // The answer is the page again, its row links still live.
        await page.click('#G0c0r3 a');
        await esperarValor(page, 'Matrícula de Caio: 1003');
        await page.click('#LSTITENS li:nth-child(2) a');
        await esperarValor(page, 'Item 2 escolhido');
        await fechar();
    });

test('o diálogo abre, continua aberto depois de um evento, alinha a lista e fecha com "Fechar"', { timeout: LIMITE },
    async () => {
        const { page, fechar } = await novaPagina();
        const dialogo = page.locator('#MDLDETALHE');
        assert.equal(await dialogo.isVisible(), false);
        // The list shows ten lines; once the dialog is shown its selected option (31st) stands at the top.
        const selecionadaNoTopo = () =>
            page.waitForFunction(() => {
                const lista = document.getElementById('LSTOPCOES');
                const opcao = lista && lista.querySelector('option[value="30"]');
                if (!opcao || !opcao.selected || lista.scrollTop === 0) return false;
                const topo = opcao.getBoundingClientRect().top - lista.getBoundingClientRect().top;
                return topo >= -2 && topo <= 4;
            });

        await page.click('#LNKABRIRMODAL');
        await dialogo.waitFor({ state: 'visible' });
        assert.equal(await page.locator('#MDLDETALHE .modal-title').innerText(), 'Detalhe');
        await selecionadaNoTopo();

        // An event from a control in the dialog's body: the answer re-renders the page with the dialog still open.
        await page.click('#LNKCONTAR');
        await page.waitForFunction(() => document.getElementById('LBLCONTAGEM').innerText === 'Contagem 1');
        await dialogo.waitFor({ state: 'visible' });
        await selecionadaNoTopo();
        await page.click('#LNKCONTAR');
        await page.waitForFunction(() => document.getElementById('LBLCONTAGEM').innerText === 'Contagem 2');
        await dialogo.waitFor({ state: 'visible' });

        await page.click('#MDLDETALHE .modal-footer a:text-is("Fechar")');
        await esperarValor(page, 'Diálogo fechado');
        await dialogo.waitFor({ state: 'hidden' });
        await page.waitForFunction(() => !document.querySelector('.modal-backdrop'));
        assert.equal(await page.evaluate(() => document.body.classList.contains('modal-open')), false);
        // Closed on the server too: the next event's answer leaves it closed.
        await page.click('#LNKITEM1');
        await esperarValor(page, 'Item 1 escolhido');
        assert.equal(await dialogo.isVisible(), false);
        await fechar();
    });

test('o que se digita num campo do diálogo enquanto ele aparece chega inteiro ao servidor, com o foco no campo',
    { timeout: LIMITE }, async () => {
        const { page, fechar } = await novaPagina();
        // The dialog's fade-in ends when the test says: its slide runs no transition and Bootstrap's timer is held.
        await page.evaluate(() => {
            const $ = window.jQuery;
            const emular = $.fn.emulateTransitionEnd;
            $.fn.emulateTransitionEnd = function (duracao) {
                if (!this.hasClass('modal-dialog')) return emular.call(this, duracao);
                window.qxTesteFimDoEsmaecer = () => this.trigger('bsTransitionEnd');
                return this;
            };
            const estilo = document.createElement('style');
            estilo.textContent = '.modal-dialog { transition: none !important; }';
            document.head.appendChild(estilo);
        });
        const mostrado = await dialogoMostrado(page);
        await page.click('#LNKABRIRMODAL');
        await page.waitForFunction(() => typeof window.qxTesteFimDoEsmaecer === 'function');
        const data = page.locator('#TXTDATADIALOGO');
        await data.click();
        await data.pressSequentially('3112');
        await page.evaluate(() => window.qxTesteFimDoEsmaecer());
        await mostrado();
        await data.pressSequentially('2026');
        assert.equal(await data.inputValue(), '31/12/2026');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'TXTDATADIALOGO');
        await page.click('#MDLDETALHE .modal-footer a:text-is("Fechar")');
        await esperarValor(page, 'Diálogo fechado com 31/12/2026');
        await fechar();
    });

test('o select2 do combo agrupado mostra os grupos na ordem dos itens e a escolha chega ao servidor',
    { timeout: LIMITE }, async () => {
        const { page, fechar } = await novaPagina();
        await page.click('#CMBPESSOA + .select2 .select2-selection');
        await page.locator('.select2-results__group').first().waitFor();
        assert.deepEqual(await page.locator('.select2-results__group').allInnerTexts(),
            ['Equipe Sul', 'SEM GRUPO', 'Equipe Norte']);
        await page.locator('.select2-results__option--selectable', { hasText: 'Caio' }).click();
        await esperarValor(page, 'Pessoa 23');
        await fechar();
    });

test('o envio automático roda OnSubmit assim que um arquivo é escolhido', { timeout: LIMITE }, async () => {
    const { page, fechar } = await novaPagina();
    // The texts reach the uploader's script as escaped strings and read back whole.
    assert.equal(await page.locator('#UPARQUIVO .qx-upload-button').innerText(), 'Enviar arquivo');
    assert.equal(await page.locator('#UPARQUIVO .qx-upload-drop-area').textContent(), 'Arraste o arquivo para cá');
    await page.setInputFiles('#UPARQUIVO_INPUT',
        { name: 'nota.txt', mimeType: 'text/plain', buffer: Buffer.from('olá mundo') });
    await esperarValor(page, 'Recebido nota.txt: 10 bytes');
    await fechar();
});

test('a dica da grade mostra como texto a marcação que vem dos dados, e nenhum alerta dispara', { timeout: LIMITE },
    async () => {
        // The pop-up's button shows on small screens only.
        const { page, fechar } = await novaPagina({ viewport: { width: 600, height: 900 } });
        let alertas = 0;
        page.on('dialog', () => alertas++);
        await page.hover('#G0c1r2 a[rel=tooltip]');
        const dica = page.locator('.tooltip-inner');
        await dica.waitFor();
        assert.equal(await dica.innerText(), 'Observação: <img src=x onerror=alert(1)>');
        assert.equal(await dica.locator('img').count(), 0);
        assert.equal(await page.locator('img[src=x]').count(), 0);
        await page.waitForTimeout(300);
        assert.equal(alertas, 0);
        await fechar();
    });

test('um evento para um controle que a página não escreveu não roda nada', { timeout: LIMITE }, async () => {
    const { page, fechar } = await novaPagina();
    // The hidden link exists on the server page but was not written; the row past the grid's limit has no link, and
    // a name of the grid's form it never wrote is no control.
    assert.equal(await page.locator('#LNKOCULTO').count(), 0);
    assert.equal(await page.locator('#DBGPESSOAS tbody tr').count(), 3);
    const enviar = (controle) =>
        page.evaluate(async (c) => {
            const dados = new FormData(document.forms.SubmitForm);
            dados.set('qx_control', c);
            dados.set('qx_event', 'click');
            const r = await fetch('/', { method: 'POST', body: dados, credentials: 'same-origin' });
            return r.status;
        }, controle);
    // The grid names its links anew at each render.
    const linkDaLinha3 = async () => {
        const id = await page.locator('#G0c0r3 a').getAttribute('id');
        assert.match(id, /^LNKGRID[0-9A-F]{12}$/);
        return id;
    };
    const escrito = await linkDaLinha3();
    assert.equal(await enviar('LNKOCULTO'), 200);
    assert.equal(await enviar('LNKGRID000000000000'), 200);
    assert.equal(await enviar(escrito.toLowerCase()), 200);
    await page.reload();
    assert.equal(await texto(page, 'LBLVALOR'), 'Nada ainda');
    // A link of the render before the reload is answered no more; the same post naming the link the page did write
    // runs its handler.
    assert.notEqual(await linkDaLinha3(), escrito);
    assert.equal(await enviar(escrito), 200);
    await page.reload();
    assert.equal(await texto(page, 'LBLVALOR'), 'Nada ainda');
    assert.equal(await enviar(await linkDaLinha3()), 200);
    await page.reload();
    assert.equal(await texto(page, 'LBLVALOR'), 'Matrícula de Caio: 1003');
    await fechar();
});

test('uma data digitada sem os zeros ganha os zeros na máscara e o servidor a lê como foi mostrada', { timeout: LIMITE },
    async () => {
        const { page, fechar } = await novaPagina();
        const data = page.locator('#TXTDATA');
        for (const [digitado, mostrado, lido] of [
            ['1/1/2030', '01/01/2030', 'Data lida 01/01/2030'],
            ['12/3/2030', '12/03/2030', 'Data lida 12/03/2030'],
            ['5/11/2030', '05/11/2030', 'Data lida 05/11/2030'],
            ['31/12/2030', '31/12/2030', 'Data lida 31/12/2030'],
            // No century is guessed: a short year stays short, and is no date.
            ['1/1/30', '01/01/30__', 'Data não lida: 01/01/30'],
        ]) {
            await data.click();
            await data.press('Control+a');
            await data.press('Backspace');
            await data.pressSequentially(digitado);
            assert.equal(await data.inputValue(), mostrado, digitado);
            await page.keyboard.press('Tab');
            await esperarValor(page, lido);
        }
        await fechar();
    });

test('Esc no calendário só o fecha: a data digitada fica, e um Esc a mais não o abre de novo', { timeout: LIMITE },
    async () => {
        const { page, fechar } = await novaPagina();
        const data = page.locator('#TXTDATA');
        const calendario = page.locator('.datepicker-dropdown');
        await data.click();
        await data.pressSequentially('05/03/2026');
        // Open again from the keyboard, as a user looks the date up.
        await page.keyboard.press('ArrowDown');
        await calendario.waitFor({ state: 'visible' });
        await page.keyboard.press('Escape');
        await calendario.waitFor({ state: 'hidden' });
        assert.equal(await data.inputValue(), '05/03/2026');
        await page.keyboard.press('Escape');
        assert.equal(await calendario.isVisible(), false);
        assert.equal(await data.inputValue(), '05/03/2026');
        await page.keyboard.press('Tab');
        await esperarValor(page, 'Data lida 05/03/2026');
        await fechar();
    });

test('depois da mensagem que o esvaziar da data traz, o foco volta à data e o que se digita chega a ela',
    { timeout: LIMITE }, async () => {
        const { page, fechar } = await novaPagina({ qxResponderMensagens: false });
        const data = page.locator('#TXTDATA');
        await data.click();
        await data.pressSequentially('05/03/2026');
        await page.keyboard.press('Tab');
        await esperarValor(page, 'Data lida 05/03/2026');

        await data.click();
        await data.press('Control+a');
        await data.press('Backspace');
        const dialogo = page.locator('#qx-mensagem');
        await dialogo.waitFor();
        assert.equal(await dialogo.locator('.qx-mensagem-texto').innerText(), 'A data ficou em branco.');
        await page.keyboard.press('Enter');
        await dialogo.waitFor({ state: 'detached' });
        assert.equal(await page.evaluate(() => document.activeElement.id), 'TXTDATA');
        await page.keyboard.type('07/04/2026');
        assert.equal(await data.inputValue(), '07/04/2026');
        await page.keyboard.press('Tab');
        await esperarValor(page, 'Data lida 07/04/2026');
        await fechar();
    });

test('as linhas de uma mensagem aparecem uma por linha, também as separadas só por "\\r"', { timeout: LIMITE },
    async () => {
        const { page, fechar } = await novaPagina({ qxResponderMensagens: false });
        await page.click('#LNKAVISOS');
        const texto = page.locator('#qx-mensagem .qx-mensagem-texto');
        await texto.waitFor();
        assert.equal(await texto.innerText(), 'Erro um\nErro dois\nAviso um');
        const linhas = await texto.evaluate((p) => {
            const r = document.createRange();
            r.selectNodeContents(p);
            return new Set(Array.from(r.getClientRects(), (c) => Math.round(c.top))).size;
        });
        assert.equal(linhas, 3);
        await page.keyboard.press('Enter');
        await fechar();
    });
