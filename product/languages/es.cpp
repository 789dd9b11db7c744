// Spanish: the wizard's, the uninstaller's and the messages' texts.
#include "product/Languages.h"

namespace stp {

extern const LanguageTexts kSpanishTexts = {
    .Wizard = {
        /* Caption */ u"Instalación de {D}",
        /* CaptionBack */ u"< &Atrás",
        /* CaptionNext */ u"&Siguiente >",
        /* CaptionCancel */ u"Cancelar",
        /* CaptionAgree */ u"A&cepto",
        /* CaptionInstall */ u"&Instalar",
        /* CaptionFinish */ u"&Finalizar",
        /* MsgFolderFailed */ u"No se puede crear la carpeta de destino. Seleccione otra carpeta.",
        /* MsgExtractFailed */
        u"Se produjo un error al extraer los archivos en la carpeta de destino.\n\n"
        u"¿Se está ejecutando una versión anterior de este programa? Si es así, ciérrela y vuelva a hacer clic en "
        u"Instalar.",
        /* BrowseTitle */ u"Seleccione una carpeta o cree una nueva:",
        /* FreeSizePrefix */ u"Espacio disponible: ",
    },
    .Components = {
        /* lblWelcome */ u"Bienvenido al Asistente de instalación de {D} {V}",
        /* lblWillInstall */
        u"Este asistente instalará {D} {V} en el equipo.\n\nHaga clic en Siguiente para continuar o en Cancelar para "
        u"salir de la instalación.",
        /* lblLicense */ u"Contrato de licencia",
        /* lblLicenseTip */ u"Lea la siguiente información importante antes de continuar.",
        /* lblAgreement */
        u"Si acepta los términos del contrato, haga clic en Acepto para continuar. "
        u"Debe aceptar el contrato para instalar {D}.",
        /* lblFolder */ u"Seleccione la ubicación de destino",
        /* lblFolderTip */ u"¿Dónde desea instalar {D}?",
        /* lblSetupFolder */
        u"El programa de instalación instalará {D} {V} en la siguiente carpeta.\n\nPara continuar, haga clic en "
        u"Siguiente. Si desea seleccionar otra carpeta, haga clic en Examinar.",
        /* gbFolder */ u"Carpeta de destino",
        /* btnBrowse */ u"&Examinar...",
        /* lblNeedSize */ u"Espacio necesario: {S}",
        /* chkSCOnDesktop */ u"Crear un icono en el escritorio",
        /* chkSCOnQuick */ u"Crear un icono en la barra Inicio rápido",
        /* lblComplete */ u"Finalización del Asistente de instalación de {D}",
        /* lblClose */
        u"El programa de instalación ha terminado de instalar {D} {V} en el equipo.\n\nHaga clic en Finalizar para "
        u"cerrar este asistente.",
        /* chkRunOnExit */ u"Ejecutar {D}",
    },
    .Uninst = {
        /* Caption */ u"Desinstalación de {D}",
        /* Confirm */ u"¿Está seguro de que desea quitar completamente {D} y todos sus componentes?",
        /* Running */ u"{D} se está ejecutando. Ciérrelo y vuelva a intentar la desinstalación.",
        /* NotInstalledHere */ u"Este desinstalador no pertenece a una instalación de {D}; no se ha quitado nada.",
        /* Done */ u"{D} se ha quitado correctamente del equipo.",
        /* DoneAtRestart */
        u"{D} se ha quitado del equipo. Los siguientes archivos están en uso y se eliminarán cuando reinicie "
        u"Windows:\n\n",
        /* AnotherRuns */ u"Ya se está ejecutando otra desinstalación de {D}; no se ha quitado nada.",
        /* Incomplete */ u"No se pudo quitar {D} por completo. No se pudieron quitar los siguientes elementos:\n\n",
        /* InUse */ u"Los siguientes archivos están en uso y se eliminarán cuando reinicie Windows:\n\n",
        /* Kept */
        u"Los siguientes elementos se modificaron o reemplazaron después de instalarse, por lo que se han "
        u"conservado:\n\n",
    },
    .RunningProgram = u"{D} se está ejecutando. Ciérrelo primero.",
    .RunningProgramCaption = u"Instalación",
    .UnsafeDllSearch =
        u"Este programa necesita una actualización de Windows (KB2533623) para ejecutarse de forma segura como "
        u"administrador.",
    .AnotherSetup = u"Ya se está ejecutando otra instalación de {D}.",
    .BadSwitch = u"Modificador desconocido (se admiten: /S /P /LOG=archivo /D=carpeta): ",
    .Installing = u"Instalando {D}...",
    .TakeOverFolder =
        u"Otros usuarios, además de los administradores, pueden modificar la carpeta \"{D}\", por lo que los "
        u"programas instalados en ella podrían reemplazarse.\n\n¿Desea permitir que solo los administradores "
        u"modifiquen esta carpeta y continuar?",
    .UntrustedFolder =
        u"Otros usuarios, además de los administradores, pueden modificar la carpeta \"{D}\", por lo que los "
        u"programas instalados en ella podrían reemplazarse. Elija otra carpeta.",
    .ForAllUsers = u"Instalar para &todos los usuarios (requiere privilegios de administrador)",
    .ForMeOnly = u"Instalar solo para &mí",
};

}  // namespace stp
