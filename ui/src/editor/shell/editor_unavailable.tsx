import { FileVideo } from 'lucide-react';
import { Button } from '../../common/ui/button';
import { EmptyState } from '../../common/ui/empty_state';
import { WindowBar } from '../../desktop/window_bar';

export const UNAVAILABLE_TITLE = 'Recording unavailable';

/** What the editor shows when a recording cannot be opened. */
export function EditorUnavailable({ message, onBack }: { readonly message: string; readonly onBack: () => void }) {
  return (
    <div className="flex h-full flex-col bg-canvas" data-editor-state="unavailable">
      <WindowBar title="Video editor" />
      <div className="flex min-h-0 flex-1 items-center justify-center p-8">
        <EmptyState
          icon={<FileVideo />}
          title={UNAVAILABLE_TITLE}
          body={message}
          action={
            <Button variant="primary" onClick={onBack}>
              Back to library
            </Button>
          }
        />
      </div>
    </div>
  );
}
