import { Upload } from 'lucide-react';
import { useRef } from 'react';
import { Button } from '../../common/ui/button';

/** A toolbar button that opens the file chooser and hands over the one file picked. */
export function FilePickButton({ label, accept, onPick }: { readonly label: string; readonly accept: string; readonly onPick: (file: File) => void }) {
  const input = useRef<HTMLInputElement>(null);
  return (
    <>
      <Button variant="ghost" size="sm" onClick={() => input.current?.click()}>
        <Upload /> {label}
      </Button>
      <input
        ref={input}
        type="file"
        accept={accept}
        className="hidden"
        aria-label={label}
        onChange={(event) => {
          const file = event.target.files?.[0];
          // Emptied so the same file can be picked again.
          event.target.value = '';
          if (file !== undefined) onPick(file);
        }}
      />
    </>
  );
}
