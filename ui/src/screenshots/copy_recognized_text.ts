/** What text recognition of an image gives: the text, its lines and the barcodes found. */
export interface TextRecognitionResult {
  readonly text: string;
  readonly lines?: readonly unknown[];
  readonly barcodes?: readonly { readonly payload?: string | null }[];
}

export interface CopyTextServices {
  readonly copyText: (text: string) => Promise<unknown>;
  readonly notify: {
    readonly message: (title: string, description: string) => void;
    readonly success: (title: string, description: string) => void;
  };
}

const MAX_DESCRIPTION = 140;

/** The copied text on one line (line breaks and the spaces around them become " · "), at most 140 characters. */
export function copied_text_description(text: string): string {
  const line = text.replace(/[^\S\r\n]*(?:\r\n|\r|\n)[^\S\r\n]*/g, ' · ');
  // By characters, so a cut never splits a character outside the basic plane.
  const characters = Array.from(line);
  return characters.length > MAX_DESCRIPTION ? `${characters.slice(0, MAX_DESCRIPTION - 1).join('')}…` : line;
}

/**
 * Recognises the text of a screenshot and copies it: the text, else the first barcode's payload.
 * Says what was copied, or that nothing was found. A failure of the recognition or of the copy is
 * passed to the caller.
 */
export async function copy_recognized_text(
  recognise: () => Promise<TextRecognitionResult>,
  services: CopyTextServices,
): Promise<void> {
  const result = await recognise();
  const recognised = (result.text ?? '').trim();
  const text = recognised !== '' ? recognised : (result.barcodes?.[0]?.payload ?? '');
  if (text === '') {
    services.notify.message('No text found', 'Try a sharper or larger screenshot.');
    return;
  }
  await services.copyText(text);
  services.notify.success(recognised !== '' ? 'Text copied' : 'QR code copied', copied_text_description(text));
}
