import { ExternalLink } from 'lucide-react';
import type { ReactNode } from 'react';
import { Button } from '../ui/button';
import { PageHeader } from '../ui/page_header';
import { useCloud } from './cloud_context';

export interface CloudPageProps {
  readonly screen: string;
  readonly title: string;
  readonly description: string;
  /** The web application's path of the same page, offered as "Open on Vantorix" while signed in. */
  readonly webPath: string;
  /** Further header buttons shown while signed in, before "Open on Vantorix". */
  readonly actions?: ReactNode | undefined;
  readonly children: ReactNode;
}

/** A cloud screen of the main window: its header with the way to the same page on the web, and its scrolling content. */
export function CloudPage({ screen, title, description, webPath, actions, children }: CloudPageProps) {
  const { status, openWeb } = useCloud();
  return (
    <div className="flex min-h-0 flex-1 flex-col" data-screen={screen}>
      <PageHeader
        title={title}
        description={description}
        actions={
          status === 'signedIn' ? (
            <div className="flex gap-2">
              {actions}
              <Button onClick={() => openWeb(webPath)}>
                <ExternalLink />
                Open on Vantorix
              </Button>
            </div>
          ) : undefined
        }
      />
      <div className="min-h-0 flex-1 overflow-y-auto">
        <div className="mx-auto w-full max-w-content px-8 py-8">{children}</div>
      </div>
    </div>
  );
}
