import { Kbd } from '../../common/ui/kbd';

/** A small key badge with a shortcut's text; nothing for an empty text. */
export function ShortcutHint({ text }: { readonly text: string | undefined }) {
  return <Kbd>{text ?? ''}</Kbd>;
}
