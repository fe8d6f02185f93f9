import type { ReactNode } from 'react';
import { EmptyState } from '../../common/ui/empty_state';
import { WindowBar } from '../../desktop/window_bar';

/** The place of a screen drawn without the frame (an editor, a guide) whose content is not part of this build yet. */
export function StandalonePlaceholder({
  screen,
  title,
  icon,
  body,
}: {
  readonly screen: string;
  readonly title: string;
  readonly icon: ReactNode;
  readonly body: string;
}) {
  return (
    <div className="flex h-full flex-col bg-canvas" data-screen={screen}>
      <WindowBar title={title} />
      <div className="flex min-h-0 flex-1 items-center justify-center p-8">
        <EmptyState icon={icon} title={title} body={body} />
      </div>
    </div>
  );
}
