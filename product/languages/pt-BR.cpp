// Brazilian Portuguese: the wizard's, the uninstaller's and the messages' texts.
#include "product/Languages.h"

namespace stp {

// Adjacent u"..." pieces are joined at compile time with no separator, so every split point must
// keep its own space. In lblSetupFolder, the piece ending "Se " is followed by "desejar", and
// dropping that space would print "Sedesejar". TakeOverFolder and UntrustedFolder put {D} inside
// ASCII double quotes, which must stay escaped as \" within the literal. Removing the backslash
// would end the string early and break the build. ForAllUsers and ForMeOnly mark t and m, so those
// two choices keep distinct access keys.
extern const LanguageTexts kBrazilianPortugueseTexts = {
    .Wizard = {
        /* Caption */ u"Instalação - {D}",
        /* CaptionBack */ u"< &Voltar",
        /* CaptionNext */ u"&Avançar >",
        /* CaptionCancel */ u"Cancelar",
        /* CaptionAgree */ u"&Concordo",
        /* CaptionInstall */ u"&Instalar",
        /* CaptionFinish */ u"&Concluir",
        /* MsgFolderFailed */ u"Não é possível criar a pasta de destino. Selecione outra pasta.",
        /* MsgExtractFailed */
        u"Ocorreu um erro ao extrair os arquivos para a pasta de destino.\n\n"
        u"Uma versão anterior deste programa está em execução? Se estiver, feche-a e clique em Instalar novamente.",
        /* BrowseTitle */ u"Selecione uma pasta ou crie uma nova:",
        /* FreeSizePrefix */ u"Espaço disponível: ",
    },
    .Components = {
        /* lblWelcome */ u"Bem-vindo ao Assistente de Instalação de {D} {V}",
        /* lblWillInstall */
        u"Este assistente instalará {D} {V} no computador.\n\nClique em Avançar para continuar ou em Cancelar para "
        u"sair da instalação.",
        /* lblLicense */ u"Contrato de Licença",
        /* lblLicenseTip */ u"Leia as seguintes informações importantes antes de continuar.",
        /* lblAgreement */
        u"Se você aceitar os termos do contrato, clique em Concordo para continuar. "
        u"Você deve aceitar o contrato para instalar {D}.",
        /* lblFolder */ u"Selecione o Local de Destino",
        /* lblFolderTip */ u"Onde deseja instalar {D}?",
        /* lblSetupFolder */
        u"O programa de instalação instalará {D} {V} na seguinte pasta.\n\nPara continuar, clique em Avançar. Se "
        u"desejar selecionar outra pasta, clique em Procurar.",
        /* gbFolder */ u"Pasta de Destino",
        /* btnBrowse */ u"&Procurar...",
        /* lblNeedSize */ u"Espaço necessário: {S}",
        /* chkSCOnDesktop */ u"Criar um ícone na área de trabalho",
        /* chkSCOnQuick */ u"Criar um ícone na Inicialização Rápida",
        /* lblComplete */ u"Concluindo o Assistente de Instalação de {D}",
        /* lblClose */
        u"O programa de instalação concluiu a instalação de {D} {V} no computador.\n\nClique em Concluir para fechar "
        u"este assistente.",
        /* chkRunOnExit */ u"Executar {D}",
    },
    .Uninst = {
        /* Caption */ u"Desinstalação - {D}",
        /* Confirm */ u"Tem certeza de que deseja remover completamente {D} e todos os seus componentes?",
        /* Running */ u"{D} está em execução. Feche-o e tente desinstalar novamente.",
        /* NotInstalledHere */ u"Este desinstalador não pertence a uma instalação de {D}; nada foi removido.",
        /* Done */ u"{D} foi removido do computador com êxito.",
        /* DoneAtRestart */
        u"{D} foi removido do computador. Os seguintes arquivos estão em uso e serão removidos quando você reiniciar "
        u"o Windows:\n\n",
        /* AnotherRuns */ u"Outra desinstalação de {D} está em execução; nada foi removido.",
        /* Incomplete */
        u"Não foi possível remover {D} completamente. Os seguintes itens não puderam ser removidos:\n\n",
        /* InUse */ u"Os seguintes arquivos estão em uso e serão removidos quando você reiniciar o Windows:\n\n",
        /* Kept */
        u"Os seguintes itens foram alterados ou substituídos após a instalação e, por isso, foram mantidos:\n\n",
    },
    .RunningProgram = u"{D} está em execução. Feche-o primeiro.",
    .RunningProgramCaption = u"Instalação",
    .UnsafeDllSearch =
        u"Este programa precisa de uma atualização do Windows (KB2533623) para ser executado com segurança como "
        u"administrador.",
    .AnotherSetup = u"Outra instalação de {D} está em execução.",
    .BadSwitch = u"Opção desconhecida (opções válidas: /S /P /LOG=arquivo /D=pasta): ",
    .Installing = u"Instalando {D}...",
    .TakeOverFolder =
        u"Outros usuários além dos administradores podem alterar a pasta \"{D}\"; assim, os programas instalados "
        u"nela poderiam ser substituídos.\n\nDeseja permitir que somente administradores alterem esta pasta e "
        u"continuar?",
    .UntrustedFolder =
        u"Outros usuários além dos administradores podem alterar a pasta \"{D}\"; assim, os programas instalados "
        u"nela poderiam ser substituídos. Escolha outra pasta.",
    .ForAllUsers = u"Instalar para &todos os usuários (requer privilégios de administrador)",
    .ForMeOnly = u"Instalar apenas para &mim",
};

}  // namespace stp
