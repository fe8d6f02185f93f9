import type { ComponentProps, RefObject } from 'react';
import { GRAPHIC_TYPES } from '../actions/graphic_upload';

export interface GraphicFileInputProps extends Omit<ComponentProps<'input'>, 'ref' | 'type' | 'accept' | 'className' | 'onChange'> {
  /** Clicked by the panel's own button, which opens the system's file chooser. */
  readonly chooser: RefObject<HTMLInputElement | null>;
  readonly 'aria-label': string;
  /** The chosen picture; nothing when the chooser is closed without one. */
  readonly onFile: (file: File) => void;
}

/**
 * The hidden file input behind a panel's graphic button, offering the picture types a graphic may
 * be. It is emptied after each choice, so choosing the same file again is still a change.
 */
export function GraphicFileInput({ chooser, onFile, ...props }: GraphicFileInputProps) {
  return (
    <input
      {...props}
      ref={chooser}
      type="file"
      accept={GRAPHIC_TYPES.join(',')}
      className="hidden"
      onChange={(event) => {
        const file = event.currentTarget.files?.[0];
        event.currentTarget.value = '';
        if (file !== undefined) onFile(file);
      }}
    />
  );
}
