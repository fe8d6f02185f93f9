import type { ReactNode } from 'react';
import { BackendScope } from './backend_scope';
import { useCloud } from './cloud_context';
import { cloud_gate_view } from './cloud_gate_model';
import { CloudStatePanel } from './cloud_state_panel';
import { SignInButton } from './sign_in_button';

export interface CloudGateProps {
  /** Completes "Sign in {reason}.": "to see views and shares for the videos you share on Vantorix". */
  readonly reason: string;
  readonly compact?: boolean | undefined;
  /** The cloud part, drawn inside the backend client's scope once the backend accepts the sign-in. */
  readonly children: ReactNode;
}

/** Shows a cloud part, or one panel that explains why it cannot be shown yet and offers the sign-in. */
export function CloudGate({ reason, compact = false, children }: CloudGateProps) {
  const { client, convexAuth, status } = useCloud();
  const view = cloud_gate_view({ hasClient: client !== null, convexAuth, status }, reason);
  if (view.kind === 'open') return <BackendScope>{children}</BackendScope>;
  return (
    <CloudStatePanel
      state={view.state}
      title={view.title}
      body={view.body}
      action={view.offersSignIn ? <SignInButton /> : undefined}
      compact={compact}
    />
  );
}
