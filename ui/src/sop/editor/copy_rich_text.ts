import type { ClipboardGuide } from '../../common/guide/export/clipboard_export';

/** Puts the guide on the clipboard as HTML and as plain text, so each place it is pasted takes the form it reads. */
export async function copy_rich_text(content: ClipboardGuide, clipboard: Clipboard = navigator.clipboard): Promise<void> {
  await clipboard.write([
    new ClipboardItem({
      'text/html': new Blob([content.html], { type: 'text/html' }),
      'text/plain': new Blob([content.text], { type: 'text/plain' }),
    }),
  ]);
}
