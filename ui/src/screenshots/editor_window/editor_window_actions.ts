import type { TextRecognitionResult } from '../copy_recognized_text';
import type { EditorActions, EditorExport } from '../editor/view/editor_actions';

/** What the screenshot editor window does with the editor's results, through the core. */
export interface EditorWindowServices {
  readonly readScreenshotEdit: (path: string) => Promise<unknown>;
  readonly readScreenshotFile: (path: string) => Promise<unknown>;
  readonly writeScreenshotDocument: (path: string, document: string | null) => Promise<unknown>;
  readonly writeScreenshotEdit: (path: string, blob: Blob) => Promise<unknown>;
  readonly exportScreenshot: (blob: Blob, fileName: string, format: string, withDialog: boolean) => Promise<unknown>;
  readonly copyScreenshot: (path: string) => Promise<unknown>;
  readonly uploadScreenshot: (path: string, width: number | null, height: number | null) => Promise<unknown>;
  readonly recognizeTextBytes: (image: Blob) => Promise<unknown>;
  readonly copyText: (text: string) => Promise<unknown>;
  readonly closeWindow: () => Promise<unknown>;
}

export interface KeptScreenshot {
  readonly path: string;
  readonly fileName: string;
  readonly width: number;
  readonly height: number;
}

/** The screenshot's path in the query of the window's address fragment ("#screenshot-editor?path=…"). */
export function path_from_hash(hash: string): string | null {
  const query = hash.indexOf('?');
  if (query < 0) return null;
  return new URLSearchParams(hash.slice(query + 1)).get('path');
}

/** The editor's actions for the screenshot at `path`: every result is kept in the folder as document and PNG too. */
export function editor_window_actions(path: string, services: EditorWindowServices): EditorActions {
  const keep = async (png: EditorExport) => {
    await services.writeScreenshotDocument(path, JSON.stringify(png.document));
    return (await services.writeScreenshotEdit(path, png.blob)) as KeptScreenshot;
  };
  const png_of = async (current: Promise<EditorExport>, another: (format: 'png') => Promise<EditorExport>) => {
    const exported = await current;
    return exported.format === 'png' ? exported : another('png');
  };
  const save = (with_dialog: boolean) => async (current: Promise<EditorExport>, another: (format: 'png' | 'jpeg') => Promise<EditorExport>) => {
    const exported = await current;
    const saved = await services.exportScreenshot(exported.blob, exported.fileName, exported.format, with_dialog);
    await keep(exported.format === 'png' ? exported : await another('png'));
    return saved;
  };
  return {
    done: async (current, another) => {
      await keep(await png_of(current, another));
      await services.closeWindow();
    },
    copy: async (current, another) => {
      await keep(await png_of(current, another));
      await services.copyScreenshot(path);
    },
    save: save(true),
    'save-as': save(true),
    upload: async (current, another) => {
      const kept = await keep(await png_of(current, another));
      const reply = (await services.uploadScreenshot(path, kept.width, kept.height)) as { readonly shareUrl?: string } | null;
      return reply?.shareUrl ?? null;
    },
    'recognize-text': async (current, another) => {
      const png = await png_of(current, another);
      const result = (await services.recognizeTextBytes(png.blob)) as TextRecognitionResult;
      const recognised = (result.text ?? '').trim();
      const text = recognised !== '' ? recognised : (result.barcodes?.[0]?.payload ?? '');
      if (text !== '') await services.copyText(text);
      return text;
    },
    close: () => void services.closeWindow(),
  };
}
