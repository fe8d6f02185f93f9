import type { ReactNode } from 'react';
import { CloudGate } from './cloud_gate';
import { LoadErrorBoundary } from './load_error_boundary';
import { SiteFeatureGate } from './site_feature_gate';

export interface CloudGatesProps {
  /** Completes the sign-in sentence: "to see and answer review requests". */
  readonly reason: string;
  /** The web application's switch of the part, with the card shown while it is off. */
  /** Strict: shown only while the switch is exactly true. */
  readonly feature: { readonly key: string; readonly title: string; readonly body: string; readonly strict?: boolean };
  /** Completes "Couldn't load {}" when the part fails. */
  readonly what: string;
  readonly children: ReactNode;
}

/** A cloud part behind, outermost first, the sign-in, the site's switch for it and a load-error boundary. */
export function CloudGates({ reason, feature, what, children }: CloudGatesProps) {
  return (
    <CloudGate reason={reason}>
      <SiteFeatureGate feature={feature.key} title={feature.title} body={feature.body} strict={feature.strict}>
        <LoadErrorBoundary what={what}>{children}</LoadErrorBoundary>
      </SiteFeatureGate>
    </CloudGate>
  );
}
