import { useEffect, useMemo, useState } from 'react';
import { CopyIdButton } from '../../common/copy_id_button';
import { error_text } from '../../common/error_text';
import { Button } from '../../common/ui/button';
import { dragRegion } from '../../common/ui/drag_region';
import { Spinner } from '../../common/ui/spinner';
import { useWindowServices } from '../../desktop/window_context';
import { title_from_path } from '../editor/view/editor_names';
import { ScreenshotEditor } from '../editor/view/screenshot_editor';
import { editor_window_actions, type EditorWindowServices, path_from_hash } from './editor_window_actions';

const COULD_NOT_OPEN = 'The screenshot could not be opened';

type Opening =
  | { readonly state: 'loading' }
  | { readonly state: 'failed'; readonly message: string }
  | { readonly state: 'open'; readonly picture: Uint8Array<ArrayBuffer>; readonly document: string | null };

/** The window "screenshot-editor": the editor in the desktop chrome for the screenshot named in the address. */
export function ScreenshotEditorView() {
  const { desktop_api, bridge } = useWindowServices();
  const path = useMemo(() => path_from_hash(window.location.hash), []);
  const [opening, setOpening] = useState<Opening>({ state: 'loading' });
  const services: EditorWindowServices = useMemo(
    () => ({
      readScreenshotEdit: desktop_api.readScreenshotEdit,
      readScreenshotFile: desktop_api.readScreenshotFile,
      writeScreenshotDocument: desktop_api.writeScreenshotDocument,
      writeScreenshotEdit: desktop_api.writeScreenshotEdit,
      exportScreenshot: desktop_api.exportScreenshot,
      copyScreenshot: desktop_api.copyScreenshot,
      uploadScreenshot: desktop_api.uploadScreenshot,
      recognizeTextBytes: desktop_api.recognizeTextBytes,
      copyText: desktop_api.copyText,
      closeWindow: () => bridge.shell.closeWindow(),
    }),
    [desktop_api, bridge],
  );

  useEffect(() => {
    document.title = path === null ? 'Screenshot' : title_from_path(path);
    let live = true;
    const open = async () => {
      if (path === null) throw new Error(COULD_NOT_OPEN);
      const edit = (await services.readScreenshotEdit(path)) as { readonly original: string; readonly document: string | null };
      const bytes = (await services.readScreenshotFile(edit.original)) as Uint8Array<ArrayBuffer>;
      return { picture: bytes, document: edit.document };
    };
    open().then(
      (opened) => live && setOpening({ state: 'open', ...opened }),
      (error: unknown) => live && setOpening({ state: 'failed', message: error_text(error, COULD_NOT_OPEN) }),
    );
    return () => {
      live = false;
    };
  }, [path, services]);

  if (opening.state !== 'open' || path === null) {
    return (
      <div {...dragRegion('deep')} className="flex h-screen flex-col items-center justify-center gap-4 bg-canvas text-sm text-fg">
        {opening.state === 'failed' ? (
          <>
            <p role="alert">{opening.message}</p>
            <Button variant="outline" onClick={() => void services.closeWindow()}>
              Close
            </Button>
          </>
        ) : (
          <Spinner size="lg" label="Opening the screenshot" />
        )}
      </div>
    );
  }
  const file_name = path.split('/').pop() ?? '';
  return (
    <ScreenshotEditor
      picture={opening.picture}
      initialDocument={opening.document}
      title={title_from_path(path)}
      chrome="desktop"
      actions={editor_window_actions(path, services)}
      copyLink={services.copyText}
      openLink={(link) => bridge.shell.openUrl(link)}
      headerExtra={<CopyIdButton label="Copy screenshot ID for AI agents" target={{ kind: 'screenshot', id: file_name, local: true }} write={services.copyText} />}
    />
  );
}
