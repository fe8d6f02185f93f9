import type { ReactNode } from 'react';
import { CloudGates } from '../../common/cloud/cloud_gates';
import { CloudPage } from '../../common/cloud/cloud_page';
import { app_config } from '../../desktop/app_config';

const FEATURE = { key: 'agencyWorkflows', title: "Client workspaces aren't turned on for your Vantorix site", body: 'Whoever runs your Vantorix site can turn them on (NEXT_PUBLIC_FEATURE_AGENCY_WORKFLOWS).' };

/** The client workspaces' gates: the installation's own switch, the sign-in, the site's switch and the load-error boundary. */
export function ClientsGates({ children }: { readonly children: ReactNode }) {
  if (!app_config.features.agencyWorkflows) return <p className="py-16 text-center text-sm text-fg-subtle">Client workspaces are turned off in this installation.</p>;
  return (
    <CloudGates reason="to work with your clients' workspaces, reviews and deliveries" feature={FEATURE} what="this client workspace">
      {children}
    </CloudGates>
  );
}

/** A page of the client workspaces: the "Clients & reviews" header over the sign-in, the site's switch and the load-error boundary. */
export function ClientsPage({ screen, webPath, children }: { readonly screen: string; readonly webPath: string; readonly children: ReactNode }) {
  return (
    <CloudPage screen={screen} title="Clients & reviews" description="Client workspaces, review requests, recording requests and deliveries." webPath={webPath}>
      <ClientsGates>{children}</ClientsGates>
    </CloudPage>
  );
}
